/*
 * Checks the remembered window place at two levels: the functions that judge, save and load a
 * rectangle, and the program that relies on them. The file in the data folder is the link between
 * runs: a run places its window by it and writes the place back. The last test therefore plants a
 * file, runs the program and reads what was left.
 */
#include "app/WindowPlacement.h"
#include "engine/platform/FileUtil.h"
#include "tests/app/GameProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(WindowPlacement, ASavedPlaceIsUsedOnlyWhileEnoughOfItIsOnADisplay) {
    // The second display begins at x 1920, where the first one ends. The rows put the limit
    // between 60 and 64 visible px: from x -500 a width of 564 leaves 64 px on the display and is
    // kept, while 560 leaves 60 and is refused. At the bottom, y 1050 of 1080 leaves 30.
    const std::vector<eng::RectInt> displays{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        eng::RectInt saved;
        bool usable;
        const char* what;
    } const cases[] = {
        {{100, 50, 540, 960}, true, "on the first display"},
        {{2000, 20, 540, 960}, true, "on the second display"},
        {{1900, 100, 540, 900}, true, "across both"},
        {{-500, 100, 564, 960}, true, "only its last 64 px on the left edge"},
        {{-500, 100, 560, 960}, false, "60 px on the left edge"},
        {{5000, 100, 540, 960}, false, "right of every display (a screen that is gone)"},
        {{100, 1050, 540, 960}, false, "only 30 px on screen at the bottom"},
        {{-2000, -2000, 540, 960}, false, "above and left of everything"},
    };
    for (const Case& c : cases) {
        const auto got = WindowPlacement::Usable(c.saved, displays);
        EXPECT_EQ(got.has_value(), c.usable) << c.what;
        if (got) {
            // A usable place comes back unchanged, not moved or trimmed to fit a display.
            EXPECT_EQ(*got, c.saved) << c.what;
        }
    }
    EXPECT_FALSE(WindowPlacement::Usable(std::nullopt, displays));
    EXPECT_FALSE(WindowPlacement::Usable(eng::RectInt{100, 50, 540, 960}, {})) << "no display known";
}

TEST(WindowPlacement, TheFileRoundTripsAndBadFilesGiveNothing) {
    const wt_test::TempFolder dir("window");
    const fs::path file = dir / WindowPlacement::FILE_NAME;
    EXPECT_FALSE(WindowPlacement::Load(file)) << "no file yet";
    ASSERT_TRUE(WindowPlacement::Save(file, {-30, 40, 600, 1000}));
    EXPECT_EQ(WindowPlacement::Load(file), (eng::RectInt{-30, 40, 600, 1000}));
    // Loading is all or nothing: a missing key, a string, a fraction, or a size that is too small
    // or too large gives no rectangle, not one with defaults filled in.
    for (const char* bad :
         {"", "{", "[1,2,3,4]", R"({"x":1,"y":2,"width":600})", R"({"x":1,"y":2,"width":"600","height":900})",
          R"({"x":1,"y":2,"width":10,"height":900})", R"({"x":1,"y":2,"width":600,"height":90000})",
          R"({"x":1.5,"y":2,"width":600,"height":900})", R"({"x":1e12,"y":2,"width":600,"height":900})"}) {
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(file, bad));
        EXPECT_FALSE(WindowPlacement::Load(file)) << bad;
    }
}

// The program itself, in a window of SDL's display-less video driver: it opens where it closed
// last time, and falls back to the centred default when the saved place is off the display.
TEST(WindowPlacement, TheProgramReopensWhereItClosed) {
    const wt_test::TempFolder data("window");
    const fs::path file = data / WindowPlacement::FILE_NAME;
    // The same command serves all four runs, so only the planted file differs between them.
    const std::string run = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(WT_GAME_BINARY) +
                            " --frames 3 --fixed-dt 0.02 --scene Demo --data-dir " + data.path().string() +
                            " --content-dir " + WT_TEST_CONTENT_DIR + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0);
    const auto first = WindowPlacement::Load(file);
    ASSERT_TRUE(first) << "the first run saved its window";
    EXPECT_EQ(first->w, 540);
    EXPECT_EQ(first->h, 960);

    ASSERT_TRUE(WindowPlacement::Save(file, {30, 20, 500, 700}));
    ASSERT_EQ(std::system(run.c_str()), 0);
    EXPECT_EQ(WindowPlacement::Load(file), (eng::RectInt{30, 20, 500, 700})) << "reopened at the saved place";

    // x 40000 is beyond the display, so the run replaces this place with the one the first run
    // chose for itself.
    ASSERT_TRUE(WindowPlacement::Save(file, {40000, 20, 500, 700}));
    ASSERT_EQ(std::system(run.c_str()), 0);
    EXPECT_EQ(WindowPlacement::Load(file), first) << "off the display: the centred default";

    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(file, "not json"));
    ASSERT_EQ(std::system(run.c_str()), 0);
    EXPECT_EQ(WindowPlacement::Load(file), first) << "a broken file: the centred default";
}

}  // namespace
