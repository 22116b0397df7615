/*
 * Checks, on real SQLite files in temporary folders, that a store of int and string preferences
 * returns what it has reported as saved and copes with files it cannot use. Many tests write
 * through one store, let its scope close it and read through a second one, so the values must come
 * from disk and not from memory. Others spoil the file, occupy a name SQLite needs or kill a
 * writing process, then look at the log, the folder and the values together.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace eng {

// Readable failure messages for entries.
static void PrintTo(const PreferenceStore::Entry& e, std::ostream* os) {
    *os << ::testing::PrintToString(e.key) << " = ";
    // Ints are printed bare and strings quoted with escapes, so a mix-up of 7 and "7", or a hidden
    // NUL or newline, shows in the failure text.
    if (e.kind() == PreferenceStore::Kind::Int)
        *os << std::get<int>(e.value);
    else
        *os << ::testing::PrintToString(std::get<std::string>(e.value));
}

namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Entry = PreferenceStore::Entry;

// Runs SQL on the file through a connection of its own.
void Exec(const fs::path& db, const std::string& sql) {
    // sqlite3_open creates a file that is not there yet, which the cases with someone else's
    // tables rely on. The connection is closed again before returning, so later steps find a
    // complete file.
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &conn), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, &error);
    // EXPECT, unlike ASSERT, goes on after a failed statement, so the message is still freed and
    // the connection closed.
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(conn);
}

TEST(PreferenceStoreTest, ValuesSurviveReopening) {
    TempDir tmp;
    const fs::path db = tmp / "prefs.db";
    // Listed in byte order of the keys, because Entries() and Keys() are compared with this order:
    // the empty key first, and "Zero" before "blank" since capitals sort before small letters. A
    // new entry in the wrong place fails the comparison even if it is stored correctly. The values
    // include leading zeros, both int limits, an embedded NUL and an empty string, which a
    // careless conversion would lose.
    const std::vector<Entry> entries = {
        {"", std::string("empty key")},
        {"'); DROP TABLE prefs; --", 7},
        {"Coin", 1250},
        {"Digits", std::string("0042")},
        {"LanguageCode", std::string("vi")},
        {"Max", INT_MAX},
        {"Min", INT_MIN},
        {"Name", std::string("Xin chào, Привет \"quoted\"")},
        {"Nul", std::string("a\0b", 3)},
        {"Zero", 0},
        {"blank", std::string()},
        {"key\nwith newline", -1},
    };
    {
        PreferenceStore store(db);
        ASSERT_TRUE(store.IsPersistent());
        for (const Entry& e : entries) {
            if (e.kind() == PreferenceStore::Kind::Int)
                ASSERT_TRUE(store.SetInt(e.key, std::get<int>(e.value)));
            else
                ASSERT_TRUE(store.SetString(e.key, std::get<std::string>(e.value)));
        }
        EXPECT_EQ(store.Entries(), entries);
    }
    PreferenceStore reopened(db);
    EXPECT_EQ(reopened.Entries(), entries);
    std::vector<std::string> keys;
    for (const Entry& e : entries) keys.push_back(e.key);
    EXPECT_EQ(reopened.Keys(), keys);
    // The defaults here and below differ from the stored values, so a failed lookup would show as
    // 5 or "default".
    EXPECT_EQ(reopened.GetInt("Min", 5), INT_MIN);
    EXPECT_EQ(reopened.GetString("Nul"), std::string("a\0b", 3));
    EXPECT_EQ(reopened.GetString("blank", "default"), "");
    EXPECT_TRUE(reopened.CheckIntegrity());
}

TEST(PreferenceStoreTest, KindsDoNotMix) {
    TempDir tmp;
    const fs::path db = tmp / "prefs.db";
    {
        PreferenceStore store(db);
        store.SetInt("Level", 4);
        store.SetString("Outfit", "red");
        // Reading a key as the other kind gives the caller's default, just as a missing key does;
        // the 4 is not turned into "4".
        EXPECT_EQ(store.GetString("Level", "none"), "none");
        EXPECT_EQ(store.GetInt("Outfit", -3), -3);
        EXPECT_EQ(store.GetInt("Missing", 9), 9);
        EXPECT_EQ(store.GetString("Missing", "dflt"), "dflt");

        // Writing the other kind replaces the key.
        ASSERT_TRUE(store.SetString("Level", "four"));
        ASSERT_TRUE(store.SetInt("Outfit", 2));
    }
    PreferenceStore store(db);
    EXPECT_EQ(store.KindOf("Level"), PreferenceStore::Kind::String);
    EXPECT_EQ(store.GetString("Level"), "four");
    EXPECT_EQ(store.GetInt("Level", 11), 11);
    EXPECT_EQ(store.GetInt("Outfit"), 2);
    EXPECT_EQ(store.GetString("Outfit", "x"), "x");
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Level", "Outfit"}));
}

TEST(PreferenceStoreTest, DeletesAreCommitted) {
    TempDir tmp;
    const fs::path db = tmp / "prefs.db";
    {
        PreferenceStore store(db);
        store.SetInt("a", 1);
        store.SetString("b", "2");
        store.SetInt("c", 3);
        EXPECT_TRUE(store.DeleteKey("b"));
        // Deleting an absent key counts as success, since the wanted state already holds.
        EXPECT_TRUE(store.DeleteKey("never there"));
        EXPECT_FALSE(store.HasKey("b"));
    }
    {
        PreferenceStore store(db);
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
        EXPECT_TRUE(store.DeleteAll());
        EXPECT_TRUE(store.Keys().empty());
    }
    EXPECT_TRUE(PreferenceStore(db).Keys().empty());
}

// Another connection makes every change fail; the store must read as it did before each one.
TEST(PreferenceStoreTest, FailedCommitLeavesTheMirrorUnchanged) {
    TempDir tmp;
    const fs::path db = tmp / "prefs.db";
    PreferenceStore store(db);
    store.SetInt("Coin", 10);
    store.SetString("Name", "Mai");
    // The triggers abort each kind of row change inside SQLite, so statements fail while the file
    // stays healthy and readable. Insert and update are both blocked, so it does not matter which
    // of them a setter uses. The RAISE text comes back as the SQLite error, which the log is
    // searched for.
    Exec(db,
         "CREATE TRIGGER no_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk says no'); END;"
         "CREATE TRIGGER no_update BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'disk says no'); END;"
         "CREATE TRIGGER no_delete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");

    struct Case {
        const char* name;
        std::function<bool()> write;
    };
    const Case cases[] = {
        {"update int", [&] { return store.SetInt("Coin", 99); }},
        {"int over string", [&] { return store.SetInt("Name", 1); }},
        {"new string", [&] { return store.SetString("New", "x"); }},
        {"delete", [&] { return store.DeleteKey("Coin"); }},
        {"delete all", [&] { return store.DeleteAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Capture log;
        EXPECT_FALSE(c.write());
        EXPECT_TRUE(log.ContainsPart("was not saved")) << ::testing::PrintToString(log.texts());
        EXPECT_TRUE(log.ContainsPart("disk says no"));
        // The same for all cases, because none may leave a trace: Coin stays 10 after the attempt
        // to set 99, and "New" does not appear.
        EXPECT_EQ(store.Entries(), (std::vector<Entry>{{"Coin", 10}, {"Name", std::string("Mai")}}));
    }

    // The same store object must be able to write again, so a failed change may not leave it
    // stuck. The second store then reads 11 from the file while the first is still open.
    Exec(db, "DROP TRIGGER no_insert; DROP TRIGGER no_update; DROP TRIGGER no_delete;");
    EXPECT_TRUE(store.SetInt("Coin", 11));
    EXPECT_EQ(PreferenceStore(db).GetInt("Coin"), 11);
}

struct CorruptCase {
    const char* name;
    // Leaves the bad file at db. It must close whatever it opened there, since the test reads the
    // bytes right after the call.
    std::function<void(const fs::path& db)> make;
    std::vector<std::string> sideFiles;  // suffixes that exist beside prefs.db and must move with it
};

// A failed ASSERT leaves only this helper, not its caller.
void WriteBytes(const fs::path& p, const std::string& bytes) { ASSERT_TRUE(FileUtil::WriteFileAtomic(p, bytes)); }

// Overwrites the b-tree pages of a real store, keeping the header so SQLite takes it as a database.
void DamagePages(const fs::path& db) {
    {
        // 400 values of 100 bytes make at least 40,000 bytes, well past the size asserted below.
        // The block closes the store before its bytes are read, so the rows are in the main file.
        PreferenceStore store(db);
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = FileUtil::ReadFile(db).value();
    ASSERT_GT(bytes.size(), 8192u);
    // Overwrites one byte in seven from offset 4104 to the end: 4104, 4111, 4118 and so on.
    // Everything before that stays as SQLite wrote it.
    for (std::size_t i = 4096 + 8; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
    WriteBytes(db, bytes);
}

// The names in dir that look like a moved-aside store, with their times.
std::vector<std::pair<std::string, long long>> AsideFiles(const fs::path& dir) {
    // The whole name must match, so a side file such as prefs.db.corrupt-1000-wal is not counted
    // as a second store.
    static const std::regex pattern(R"(prefs\.db\.corrupt-(\d+))");
    std::vector<std::pair<std::string, long long>> found;
    for (const std::string& name : TempDir::List(dir)) {
        std::smatch m;
        if (std::regex_match(name, m, pattern)) found.emplace_back(name, std::stoll(m[1]));
    }
    return found;
}

TEST(PreferenceStoreTest, CorruptStoreIsMovedAsideAndAFreshOneOpens) {
    // The cases range from bytes that are no database at all to sound databases whose tables are
    // not the store's. They must all end the same way: the old file kept under a new name and an
    // empty, writable store in its place.
    const CorruptCase cases[] = {
        {"not a database", [](const fs::path& db) { WriteBytes(db, std::string(3000, 'x')); }, {}},
        {"not a database, with its side files",
         [](const fs::path& db) {
             WriteBytes(db, "garbage that is not SQLite at all, long enough to be read as a header......");
             WriteBytes(db.string() + "-wal", "old log");
             WriteBytes(db.string() + "-shm", "old index");
         },
         {"-wal", "-shm"}},
        {"SQLite header over garbage",
         [](const fs::path& db) { WriteBytes(db, std::string("SQLite format 3\0", 16) + std::string(8192, '\x7f')); },
         {}},
        {"someone else's table named prefs",
         [](const fs::path& db) {
             Exec(db, "CREATE TABLE prefs (name TEXT, score REAL); INSERT INTO prefs VALUES ('a', 1.5);");
         },
         {}},
        {"someone else's database",
         [](const fs::path& db) { Exec(db, "CREATE TABLE scores (name TEXT, score REAL);"); },
         {}},
        {"damaged pages", DamagePages, {}},
        // Found by fuzzing: SQLite answers the integrity check with "unsupported file format".
        {"a schema format from no SQLite",
         [](const fs::path& db) {
             { PreferenceStore(db).SetInt("Coin", 3); }
             // The temporary store above is destroyed at the end of its statement, so the file is
             // closed before its bytes are changed.
             std::string bytes = FileUtil::ReadFile(db).value();
             bytes.replace(44, 4, "\x84\x84\x84\x84");
             WriteBytes(db, bytes);
         },
         {}},
        // Found by fuzzing too: readable, but the header's write version tells SQLite never to write it.
        {"a write version from no SQLite",
         [](const fs::path& db) {
             { PreferenceStore(db).SetInt("Coin", 3); }
             std::string bytes = FileUtil::ReadFile(db).value();
             // Just this byte changes, so the row can still be read; a check that only reads would
             // accept the file, and the next write would fail.
             bytes[18] = '\xfe';
             WriteBytes(db, bytes);
         },
         {}},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const fs::path db = tmp / "prefs.db";
        c.make(db);
        const std::string original = FileUtil::ReadFile(db).value();
        std::vector<std::string> originalSide;
        for (const std::string& s : c.sideFiles) originalSide.push_back(FileUtil::ReadFile(db.string() + s).value());

        Log::Capture log;
        // The new name ends in a time in whole seconds. It must lie between the clock readings
        // taken just before and just after the constructor, which does the moving.
        const long long before = std::time(nullptr);
        {
            PreferenceStore store(db);
            const long long after = std::time(nullptr);

            auto aside = AsideFiles(tmp.path());
            ASSERT_EQ(aside.size(), 1u) << ::testing::PrintToString(TempDir::List(tmp.path()));
            const auto& [name, when] = aside[0];
            EXPECT_GE(when, before);
            EXPECT_LE(when, after);
            EXPECT_EQ(FileUtil::ReadFile(tmp / name), original) << "the damaged file must be kept byte for byte";
            for (std::size_t i = 0; i < c.sideFiles.size(); ++i) {
                // Side files keep their suffix behind the new name: for a time of 1000,
                // prefs.db-wal becomes prefs.db.corrupt-1000-wal. Left behind, the old log would
                // lie beside the fresh database.
                EXPECT_EQ(FileUtil::ReadFile(tmp / (name + c.sideFiles[i])), originalSide[i]) << c.sideFiles[i];
            }
            EXPECT_TRUE(log.ContainsPart("prefs: " + db.string() + " is corrupt"))
                << ::testing::PrintToString(log.texts());
            EXPECT_TRUE(log.ContainsPart("moved it aside as " + (tmp / name).string()));

            EXPECT_TRUE(store.IsPersistent());
            EXPECT_TRUE(store.Keys().empty());
            EXPECT_TRUE(store.SetInt("Coin", 5));
        }
        PreferenceStore reopened(db);
        EXPECT_EQ(reopened.GetInt("Coin"), 5);
        // Still one, so the second opening accepted the fresh file and moved nothing.
        EXPECT_EQ(AsideFiles(tmp.path()).size(), 1u);
    }
}

TEST(PreferenceStoreTest, MovingAsideNeverReplacesAnEarlierCorruptFile) {
    TempDir tmp;
    const fs::path db = tmp / "prefs.db";
    const long long now = std::time(nullptr);
    // Takes the names of seven seconds, from one before now to five after, so the store's first
    // choice is in use even if the clock ticks on before it opens.
    for (long long t = now - 1; t <= now + 5; ++t)
        WriteBytes(tmp / ("prefs.db.corrupt-" + std::to_string(t)), "earlier");
    WriteBytes(db, std::string(2000, 'z'));

    PreferenceStore store(db);

    EXPECT_TRUE(store.IsPersistent());
    int earlier = 0;
    int fresh = 0;
    for (const std::string& name : TempDir::List(tmp.path())) {
        // Tests the prefix alone, since the name picked when the plain time is taken may end
        // differently.
        if (name.rfind("prefs.db.corrupt-", 0) != 0) continue;
        std::string bytes = FileUtil::ReadFile(tmp / name).value();
        if (bytes == "earlier")
            ++earlier;
        else if (bytes == std::string(2000, 'z'))
            ++fresh;
        else
            ADD_FAILURE() << name;
    }
    EXPECT_EQ(earlier, 7);
    EXPECT_EQ(fresh, 1);
}

TEST(PreferenceStoreTest, PathThatCannotBeOpenedIsLeftAloneAndTheSessionRunsInMemory) {
    TempDir tmp;
    const fs::path db = tmp / "prefs.db";
    fs::create_directory(db);  // a folder where the file should be
    Log::Capture log;

    PreferenceStore store(db);

    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.ContainsPart("cannot open " + db.string())) << ::testing::PrintToString(log.texts());
    EXPECT_EQ(TempDir::List(tmp.path()), std::vector<std::string>{"prefs.db"});
    EXPECT_TRUE(fs::is_directory(db));
    // With the session in memory a write returns true though nothing reaches the disk;
    // IsPersistent() is what tells the difference.
    EXPECT_TRUE(store.SetInt("Coin", 3));
    EXPECT_EQ(store.GetInt("Coin"), 3);
}

// A store that can be read but not written (here: its lock file cannot be made, as in a folder
// that is read-only or a full disk) keeps the profile, leaves the disk alone and saves what
// changed as soon as a write finds the file writable again.
TEST(PreferenceStoreTest, AStoreThatCannotBeWrittenIsReadAndSavedLater) {
    TempDir tmp;
    const fs::path db = tmp / "prefs.db";
    {
        PreferenceStore first(db);
        ASSERT_TRUE(first.SetInt("CurrentLevel", 3));
        ASSERT_TRUE(first.SetString("name", "Mai"));
        ASSERT_TRUE(first.SetInt("gone", 1));
    }
    const auto before = FileUtil::ReadFile(db);
    ASSERT_TRUE(before);
    const fs::path lock = tmp / "prefs.db-shm";
    // A folder with the name of SQLite's shared-memory file keeps SQLite from creating that file,
    // while prefs.db itself stays readable.
    fs::create_directory(lock);

    Log::Capture log;
    PreferenceStore store(db);
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("CurrentLevel"), 3) << "the profile is still read";
    EXPECT_EQ(store.GetString("name"), "Mai");
    EXPECT_TRUE(log.ContainsPart("can only be read"));
    // False here means not saved yet: the new value still counts for this session. A change
    // refused on a writable store is undone in memory instead, as the trigger test shows.
    EXPECT_FALSE(store.SetInt("CurrentLevel", 4));
    EXPECT_FALSE(store.DeleteKey("gone"));
    EXPECT_EQ(store.GetInt("CurrentLevel"), 4) << "the session goes on with what it changed";
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(FileUtil::ReadFile(db), before) << "nothing on disk is changed";
    const fs::path wal = tmp / "prefs.db-wal";
    EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0) << "at most an empty log beside it";

    fs::remove(lock);
    // Writing one key makes the store try the file again. The call also carries over the earlier
    // changes, level 4 and the removed key, which the checks on the next store confirm.
    EXPECT_TRUE(store.SetInt("Coin", 10));
    EXPECT_FALSE(store.IsReadOnly());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.CheckIntegrity());

    PreferenceStore next(db);
    EXPECT_EQ(next.GetInt("CurrentLevel"), 4);
    EXPECT_EQ(next.GetInt("Coin"), 10);
    EXPECT_EQ(next.GetString("name"), "Mai");
    EXPECT_FALSE(next.HasKey("gone"));
}

TEST(PreferenceStoreTest, DumpWritesIntsAsNumbersAndStringsAsStrings) {
    TempDir tmp;
    PreferenceStore store(tmp / "prefs.db");
    store.SetInt("b", -3);
    store.SetString("a", "12");
    store.SetString("c", "\xff");  // not UTF-8

    // 0xFF is not valid UTF-8, so the dump has the replacement character, EF BF BD, in its place
    // and does not fail. Keys come out sorted though b was written first.
    EXPECT_EQ(store.DumpJson(), "{\"a\":\"12\",\"b\":-3,\"c\":\"\xEF\xBF\xBD\"}");
    EXPECT_TRUE(store.ToJson()["b"].is_number_integer());
}

// The child counts up in a tight loop, reporting each committed value, and is killed mid-way.
// Whatever it was doing, the store must open clean and hold at least the last reported value.
TEST(PreferenceStoreTest, KilledWriterLosesNoCommittedValue) {
    TempDir tmp;
    const fs::path db = tmp / "prefs.db";
    // Reports to wait for before the kill, so the writer dies both soon after its start and deep
    // into its run. The rounds share one file, and each child counts on from the value it finds
    // there.
    const int killAfter[] = {1, 37, 150, 400};

    for (int reports : killAfter) {
        SCOPED_TRACE(reports);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child ends only through _exit or the kill, so it does not run on into the test
        // framework it inherited.
        if (child == 0) {
            ::close(fds[0]);
            PreferenceStore store(db);
            for (int i = store.GetInt("n") + 1;; ++i) {
                // Two separate commits in a fixed order, tag before n, and i is reported only
                // after both. At the kill the tag can therefore be one ahead of n, but not behind
                // it.
                if (!store.SetString("tag", "v" + std::to_string(i))) ::_exit(1);
                if (!store.SetInt("n", i)) ::_exit(1);
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(2);
            }
        }
        ::close(fds[1]);
        int last = -1;
        int value = 0;
        for (int n = 0; n < reports; ++n) {
            // The parent has closed its own write end, so a child that quits early causes a short
            // read and a failure here, not an endless wait.
            ASSERT_EQ(::read(fds[0], &value, sizeof value), ssize_t{sizeof value});
            last = value;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped it can write no more and its file locks are gone. Reports it
        // sent before dying are still in the pipe and are drained below.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, status " << status;
        while (::read(fds[0], &value, sizeof value) == ssize_t{sizeof value}) last = value;
        ::close(fds[0]);

        Log::Capture log;
        // Closed at the end of each round, so no open SQLite connection is carried across the next
        // fork, which SQLite does not allow.
        PreferenceStore store(db);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.CheckIntegrity());
        EXPECT_FALSE(log.ContainsPart("corrupt"));
        const int n = store.GetInt("n", -1);
        EXPECT_GE(n, last);
        EXPECT_LE(n, last + 1);  // the child may have committed one more before it could report it
        const std::string tag = store.GetString("tag");
        // With a last report of 37, a kill right after the next tag leaves n 37 and tag v38; a
        // kill after the next n leaves 38 and v38.
        EXPECT_TRUE(tag == "v" + std::to_string(n) || tag == "v" + std::to_string(n + 1)) << tag << " n=" << n;
    }
}

}  // namespace
}  // namespace eng
