/*
 * Exercises whole-file writing and reading, and the clearing of temporary files, against real
 * files in temporary directories. Beyond the returned values, the tests list the folder
 * afterwards, since a write must leave neither a partial target nor a stray temporary. Two of them
 * fork: one child is killed while it writes, the other exits at once to supply the process id of a
 * dead writer. The clearing is reached through DataFolder::Init, which runs it on the folder being
 * opened.
 */
#include "engine/platform/FileUtil.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(FileUtilTest, AtomicWriteReplacesTheWholeFile) {
    TempDir tmp;
    // Neither parent folder exists yet, so the first write has to create both.
    const fs::path target = tmp / "nested" / "deeper" / "save.json";
    // The binary entry has ten bytes: nine written out, including a zero in the middle, and the
    // literal's own terminator. The empty entry must give an existing, empty file.
    const std::string contents[] = {
        std::string(200000, 'L'),  // long first, so a shorter write must truncate
        "short",
        std::string("bin\0ary\xff\n", 10),
        "",
    };
    for (const std::string& bytes : contents) {
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(FileUtil::WriteFileAtomic(target, bytes));
        EXPECT_EQ(FileUtil::ReadFile(target), bytes);
        EXPECT_EQ(TempDir::List(target.parent_path()), std::vector<std::string>{"save.json"});
    }
}

TEST(FileUtilTest, AtomicWriteKeepsThePermissionsOfTheFileItReplaces) {
    TempDir tmp;
    const fs::path target = tmp / "shared.txt";
    std::ofstream(target) << "old";
    // Set with chmod because the mode of a newly created file depends on the umask.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

    ASSERT_TRUE(FileUtil::WriteFileAtomic(target, "new"));

    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(FileUtilTest, FailedWriteLogsAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        const char* target;  // relative to the temp dir, which holds folder/ and plain.txt
    };
    // The two cases fail at different points: a folder cannot be replaced by a file, and nothing
    // can be created below a plain file.
    const Case cases[] = {
        {"target is a folder", "folder"},
        {"parent is a file", "plain.txt/child.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        fs::create_directory(tmp / "folder");
        std::ofstream(tmp / "folder" / "inside.txt") << "inside";
        std::ofstream(tmp / "plain.txt") << "plain";
        Log::Capture log;

        EXPECT_FALSE(FileUtil::WriteFileAtomic(tmp / c.target, "bytes"));

        // One failed write gives one log entry, not one for each step that was undone.
        EXPECT_EQ(log.Count("write "), 1u) << ::testing::PrintToString(log.texts());
        EXPECT_EQ(TempDir::List(tmp.path()), (std::vector<std::string>{"folder", "plain.txt"}));
        EXPECT_EQ(TempDir::List(tmp / "folder"), std::vector<std::string>{"inside.txt"});
        EXPECT_EQ(FileUtil::ReadFile(tmp / "plain.txt"), "plain");
    }
}

TEST(FileUtilTest, ReadingAMissingFileGivesNothingAndIsNotLogged) {
    TempDir tmp;
    Log::Capture log;
    // nullopt keeps a missing file apart from an empty one, which reads as an empty string.
    EXPECT_EQ(FileUtil::ReadFile(tmp / "absent"), std::nullopt);
    EXPECT_TRUE(log.lines().empty());
}

// A writer killed at an arbitrary point leaves one of the two whole versions.
TEST(FileUtilTest, KilledWriterLeavesTheOldFileOrTheNew) {
    TempDir tmp;
    const fs::path target = tmp / "picture.bin";
    // The versions differ in both byte and length, so a truncated or mixed file equals neither.
    // Their size makes a write long enough for the kill to land inside it.
    const std::string a(1 << 20, 'a');
    const std::string b((1 << 20) + 4096, 'b');
    ASSERT_TRUE(FileUtil::WriteFileAtomic(target, a));

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // The child never leaves this loop by itself. It starts with b, as the file already
            // holds a, and then alternates. It ends through _exit so that the forked copy runs
            // none of the test program's exit handlers.
            for (unsigned i = 0;; ++i) {
                if (!FileUtil::WriteFileAtomic(target, i % 2 ? a : b)) ::_exit(1);
                // Sent after the write has finished, so each number the parent reads stands for a
                // completed replacement.
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(2);
            }
        }
        ::close(fds[1]);
        // With the parent's copy of the write end closed, a child that dies early makes read
        // return 0 and the test fails instead of hanging.
        unsigned done = 0;
        // Waits for 3, 7 and then 11 completed writes, so the kill comes at a different moment in
        // each round.
        for (int n = 0; n < 3 + 4 * round; ++n) ASSERT_EQ(::read(fds[0], &done, sizeof done), ssize_t{sizeof done});
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        // Shows that the child was still writing when killed; exit codes 1 and 2 from a failed
        // write or pipe would not pass.
        ASSERT_TRUE(WIFSIGNALED(status));

        std::optional<std::string> left = FileUtil::ReadFile(target);
        ASSERT_TRUE(left.has_value());
        EXPECT_TRUE(*left == a || *left == b) << "size " << left->size();
    }
}

// What a writer killed mid-write leaves is cleared when the data folder is opened; nothing else.
TEST(FileUtilTest, HalfWrittenFilesOfDeadProcessesAreRemovedAtStart) {
    // Gives a process id that belonged to a real process and is now free. The waitpid matters:
    // until it is reaped, an exited child still holds its id.
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string deadPid = std::to_string(dead), livePid = std::to_string(::getpid());

    TempDir tmp;
    const fs::path data = tmp / "data";
    struct Entry {
        std::string path;
        bool kept;
    };
    // A leftover is a dot, the target's name, ".tmp-", a decimal process id, a dash and a number,
    // with nothing after it. The kept entries each miss one part: a living writer, no leading dot,
    // no number, a trailing ".png", a hexadecimal id, or no target name.
    const Entry entries[] = {
        {".prefs.db.tmp-" + deadPid + "-0", false},
        {"CaptureImage/.CameraScreenShot2.png.tmp-" + deadPid + "-17", false},
        {"sounds/deeper/.a.pcm.tmp-" + deadPid + "-3", false},
        {".consent.json.tmp-" + livePid + "-1", true},  // a write still going on
        {"CameraScreenShot2.png", true},
        {"notes.tmp-" + deadPid + "-1", true},
        {".x.tmp-" + deadPid, true},
        {".x.tmp-" + deadPid + "-1.png", true},
        {".x.tmp-0x10-1", true},
        {".tmp-" + deadPid + "-1", true},
    };
    for (const Entry& e : entries) {
        fs::create_directories((data / e.path).parent_path());
        std::ofstream(data / e.path) << "half";
    }
    Log::Capture log;

    DataFolder::Init(data);

    for (const Entry& e : entries) EXPECT_EQ(fs::exists(data / e.path), e.kept) << e.path;
    EXPECT_EQ(log.Count("removed 3 half-written file(s)"), 1u) << ::testing::PrintToString(log.texts());
    // A second pass finds nothing more, so the kept files are not counted as removed.
    EXPECT_EQ(FileUtil::RemoveStaleTemporaries(data), 0);
}

}  // namespace
// A new file never replaces one: each write takes the next free name, and a folder that cannot
// be written to leaves nothing behind and says why.
TEST(FileUtilTest, ANewFileTakesTheNextFreeNameAndNeverReplacesOne) {
    TempDir dir;
    std::string error;
    const auto first = FileUtil::WriteNewFileAtomic(dir / "pics", "Look", ".png", "one", error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(*first, dir / "pics" / "Look.png");
    // Takes the second name by hand, so the next write finds both "Look.png" and "Look (2).png" in
    // use and must go on to 3.
    dir.Write("pics/Look (2).png", "someone else's");
    const auto third = FileUtil::WriteNewFileAtomic(dir / "pics", "Look", ".png", "three", error);
    ASSERT_TRUE(third) << error;
    EXPECT_EQ(*third, dir / "pics" / "Look (3).png");
    EXPECT_EQ(FileUtil::ReadFile(*first), "one");
    EXPECT_EQ(FileUtil::ReadFile(dir / "pics" / "Look (2).png"), "someone else's");
    EXPECT_EQ(FileUtil::ReadFile(*third), "three");
    // "Look.png" comes last because a space sorts before a dot.
    EXPECT_EQ(TempDir::List(dir / "pics"), (std::vector<std::string>{"Look (2).png", "Look (3).png", "Look.png"}))
        << "no temporary file is left";

    dir.Write("plain-file", "x");
    EXPECT_FALSE(FileUtil::WriteNewFileAtomic(dir / "plain-file" / "pics", "Look", ".png", "no", error));
    // The error text is the system's message for the failed step, handed to the caller.
    EXPECT_EQ(error, "Not a directory");
    EXPECT_EQ(FileUtil::ReadFile(dir / "plain-file"), "x");
}

}  // namespace eng
