/*
 * Checks where the data and pictures folders are found, and which paths resolve inside the data
 * folder. Each data folder test points the static DataFolder at a fresh temporary directory
 * through Init, then reads the outcome from Path, Resolve, the disk or captured log lines. Init
 * has to come first, because Path and Resolve answer for the folder it chose. The pictures test
 * has no such step: it changes the environment and a list file between calls to
 * PicturesFolder::Path.
 */
#include "engine/platform/DataFolder.h"
#include "engine/platform/PicturesFolder.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

using wt_test::ScopedEnv;

// Masks off the file type bits, leaving the permission bits with setuid, setgid and sticky, so a
// result compares directly with an octal mode such as 0700.
mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

struct LocationCase {
    const char* name;
    std::optional<std::string> overrideDir;  // relative to the temp dir
    std::optional<std::string> xdg;  // "" stays empty; otherwise relative to the temp dir unless it is "rel/..."
    std::optional<std::string> home;
    std::string expected;  // relative to the temp dir
};

TEST(DataFolderTest, PicksTheFolderAndCreatesItPrivate) {
    const LocationCase cases[] = {
        {"override wins over XDG", "custom/dir", "xdg", "home", "custom/dir"},
        {"override is normalised", "a/./b/../c/", std::nullopt, "home", "a/c"},
        {"XDG_DATA_HOME", std::nullopt, "xdg", "home", "xdg/wardrobe-tales"},
        {"empty XDG_DATA_HOME falls back to HOME", std::nullopt, "", "home", "home/.local/share/wardrobe-tales"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "rel/xdg", "home", "home/.local/share/wardrobe-tales"},
        {"no XDG_DATA_HOME", std::nullopt, std::nullopt, "home", "home/.local/share/wardrobe-tales"},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        // Unset, empty and "rel/" values pass through untouched because they are the cases under
        // test; joining them to the temp dir would turn them into usable absolute paths.
        auto inTmp = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
            if (!v || v->empty() || v->rfind("rel/", 0) == 0) return v;
            return (tmp / *v).string();
        };
        // Both variables stay in force until the end of the round, so Init sees this case's
        // environment and not that of the user running the tests.
        ScopedEnv xdg("XDG_DATA_HOME", inTmp(c.xdg));
        ScopedEnv home("HOME", inTmp(c.home));
        std::optional<fs::path> override;
        if (c.overrideDir) override = tmp / *c.overrideDir;

        DataFolder::Init(override);

        const fs::path expected = tmp / c.expected;
        EXPECT_EQ(DataFolder::Path(), expected);
        ASSERT_TRUE(fs::is_directory(expected));
        // An exact match: a group or other bit left on by the umask would fail here as well as a
        // missing owner bit.
        EXPECT_EQ(ModeOf(expected), 0700u);
    }
}

TEST(DataFolderTest, ExistingFolderIsKeptAsIs) {
    TempDir tmp;
    const fs::path dir = tmp / "data";
    fs::create_directory(dir);
    ::chmod(dir.c_str(), 0750);
    // The unnamed stream is closed at the end of the statement, so the text is on disk before Init
    // looks at the folder.
    std::ofstream(dir / "keep.txt") << "kept";

    DataFolder::Init(dir);

    // 0750 differs from the 0700 given to a new folder, so this shows that Init does not tighten a
    // folder it finds.
    EXPECT_EQ(ModeOf(dir), 0750u);
    EXPECT_TRUE(fs::exists(dir / "keep.txt"));
}

TEST(DataFolderTest, FolderThatCannotBeCreatedIsLogged) {
    TempDir tmp;
    // A plain file where a parent folder is needed makes creation fail whatever rights the test
    // runs with, even as root.
    std::ofstream(tmp / "file") << "x";
    Log::Capture log;

    DataFolder::Init(tmp / "file" / "data");

    EXPECT_TRUE(log.ContainsPart("is not a directory")) << ::testing::PrintToString(log.texts());
    // The failure does not make Init choose another place: Path still names the requested folder
    // although it does not exist.
    EXPECT_EQ(DataFolder::Path(), tmp / "file" / "data");
}

TEST(DataFolderTest, ResolveStaysInsideTheFolder) {
    TempDir tmp;
    DataFolder::Init(tmp / "data");
    // Read after Init, since the absolute inputs below are built from it and must carry the same
    // prefix that Resolve compares with.
    const fs::path root = DataFolder::Path();

    struct Case {
        std::string input;
        std::optional<std::string> expected;  // relative to the folder; nullopt = refused
    };
    // Dots are folded before the check, so "a/./b/../c.txt" becomes "a/c.txt" and passes, while
    // "a/../../x" climbs one level above the folder and is refused. The length 7 keeps the zero
    // byte inside "ok\0.png", which a plain literal would cut to "ok".
    const Case cases[] = {
        {"/CaptureImage/CameraScreenShot3.png", "CaptureImage/CameraScreenShot3.png"},
        {"prefs.db", "prefs.db"},
        {"//twice//slashed", "twice/slashed"},
        {"a/./b/../c.txt", "a/c.txt"},
        {"", ""},
        {"/", ""},
        {(root / "inside.png").string(), "inside.png"},
        {(root / "sub" / ".." / "x").string(), "x"},
        // A leading slash is folder-relative, so a system path lands inside the folder too.
        {"/etc/passwd", "etc/passwd"},
        {"..", std::nullopt},
        {"../data-other/x", std::nullopt},
        {"a/../../x", std::nullopt},
        {"/../x", std::nullopt},
        {"CaptureImage/../../../etc/passwd", std::nullopt},
        {std::string("ok\0.png", 7), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input: " + c.input);
        Log::Capture log;
        fs::path got = DataFolder::Resolve(c.input);
        if (c.expected) {
            // An empty expectation is compared with root itself, because root / "" would add a
            // trailing separator and the two paths would differ.
            EXPECT_EQ(got, c.expected->empty() ? root : root / *c.expected);
            EXPECT_TRUE(log.lines().empty());
        } else {
            // A refusal is an empty path plus a log line; accepted inputs must log nothing.
            EXPECT_TRUE(got.empty()) << got;
            EXPECT_TRUE(log.ContainsPart("refusing"));
        }
    }
}

// The player's pictures folder: the environment, else the desktop's user-dirs.dirs, else
// ~/Pictures; "$HOME" stands for the home folder in both.
TEST(PicturesFolderTest, FromTheEnvironmentTheDesktopsListOrHome) {
    TempDir home;
    // Kept apart from the home folder, so the list can be found only through XDG_CONFIG_HOME.
    TempDir config;
    ScopedEnv h("HOME", home.path().string());
    ScopedEnv c("XDG_CONFIG_HOME", config.path().string());
    struct Case {
        std::optional<std::string> env;
        std::optional<std::string> userDirs;
        fs::path expected;
        const char* what;
    } const cases[] = {
        {std::nullopt, std::nullopt, home / "Pictures", "nothing said: ~/Pictures"},
        {"/srv/pics", std::nullopt, "/srv/pics", "the environment"},
        {"$HOME/Bilder", std::nullopt, home / "Bilder", "the environment with $HOME"},
        {std::nullopt, "# made by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Ảnh\"\n",
         home / "Ảnh", "the desktop's list"},
        {std::nullopt, "XDG_PICTURES_DIR=\"/media/photos\"\n", "/media/photos", "an absolute one in the list"},
        {std::nullopt, "XDG_PICTURES_DIR=\"$HOME/\"\n", home / "Pictures", "the list says none: ~/Pictures"},
        {"/srv/pics", "XDG_PICTURES_DIR=\"$HOME/Ảnh\"\n", "/srv/pics", "the environment before the list"},
    };
    for (const Case& k : cases) {
        ScopedEnv e("XDG_PICTURES_DIR", k.env);
        // The folder is shared by all cases, so the list written by the previous one must go, or a
        // case without a list would read it.
        fs::remove(config / "user-dirs.dirs");
        if (k.userDirs) config.Write("user-dirs.dirs", *k.userDirs);
        EXPECT_EQ(PicturesFolder::Path(), k.expected) << k.what;
    }
}

}  // namespace
}  // namespace eng
