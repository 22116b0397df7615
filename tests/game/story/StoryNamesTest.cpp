// A story's folders are spelled one way (two-digit id) under every content root, and a story's
// files only name its own folders.
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/story/StoryCatalog.h"
#include "game/story/StoryData.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kContent = WT_TEST_CONTENT_DIR;
constexpr const char* kEventFolder = "StoryHalloween";
// The roots that hold one folder per story.
constexpr const char* kStoryRoots[] = {"art/stories", "sounds/narration", "BoxChatLocalizeData/Story"};

std::set<std::string> KnownFolders() {
    std::set<std::string> folders;
    for (int id : GameManager::ListLevel) folders.insert(StoryData::StoryFolder(id));
    return folders;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StoryNamesTest, FolderSpellingIsTwoDigits) {
    EXPECT_EQ(StoryData::StoryFolder(5), "Story05");
    EXPECT_EQ(StoryData::StoryFolder(11), "Story11");
    // The asset path keeps the bare number while the folder pads it, so story 5 has
    // Stories/Story5.json beside folders named Story05.
    EXPECT_EQ(StoryData::StoryPath(5), "Stories/Story5");
}

TEST(StoryNamesTest, EveryStoryFolderIsNamedAfterAStoryOfTheLevelTable) {
    const std::set<std::string> known = KnownFolders();
    for (const char* root : kStoryRoots) {
        // A missing root makes the iterator throw, so the test cannot pass by finding nothing to
        // look at.
        for (const fs::directory_entry& entry : fs::directory_iterator(kContent / root)) {
            if (!entry.is_directory()) continue;
            const std::string name = entry.path().filename().string();
            if (name == "Common" || name == kEventFolder) continue;
            EXPECT_TRUE(known.count(name))
                << root << "/" << name << " is no story folder (story folders are spelled Story{NN})";
        }
    }
}

// Every art, voice or line path in a story's files points into that story's own folders.
TEST(StoryNamesTest, AStorysFilesNameOnlyItsOwnFolders) {
    const std::regex storyFile(R"(Story(\d+)\.json)");
    // Group 1 is the quoted path, group 2 its root and group 3 the folder below it:
    // "art/stories/Story05/a.png" gives Story05. The raw string needs its own delimiter because
    // the pattern itself contains a parenthesis followed by a quote.
    const std::regex pathOf(R"re("((art/stories|sounds/narration|BoxChatLocalizeData/Story)/([^/"]+)/[^"]*)")re");
    int checked = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kContent / "Stories")) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (!std::regex_match(file, m, storyFile)) continue;
        // The number goes through an int, so Story5.json is matched with Story05.
        const std::string own = StoryData::StoryFolder(std::stoi(m[1]));
        std::vector<fs::path> files = {entry.path()};
        const fs::path lines = kContent / "BoxChatLocalizeData/Story" / own;
        // A story without a line folder is allowed here; then just its own file is searched.
        if (fs::is_directory(lines))
            for (const auto& line : fs::directory_iterator(lines)) files.push_back(line.path());
        for (const fs::path& f : files) {
            // The regex iterators point into this string, so it has to be a named variable that
            // outlives the loop.
            const std::string text = ReadText(f);
            for (auto it = std::sregex_iterator(text.begin(), text.end(), pathOf); it != std::sregex_iterator(); ++it) {
                const std::string folder = (*it)[3];
                if (folder == "Common") continue;
                ++checked;
                EXPECT_EQ(folder, own) << f.filename() << " names " << (*it)[1];
            }
        }
    }
    // Guards against an empty pass: if the pattern or the content layout changed and nothing
    // matched, the loops above would report no failure.
    EXPECT_GT(checked, 40);
}

// The validator's story check: every story of the level table and the event story has its asset.
TEST(StoryNamesTest, EveryStoryOfTheLevelTableHasItsAsset) {
    EXPECT_EQ(StoryCatalog::MissingAssets(kContent), std::vector<std::string>{});
    const std::vector<int> ids = StoryCatalog::StoryIds();
    // The ids hold no duplicates, and their number equals that of the distinct ids in ListLevel,
    // so a level listed twice still counts as one story.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(ids.size(), std::set<int>(GameManager::ListLevel.begin(), GameManager::ListLevel.end()).size());

    // The copy lacks the two named files, one from the level table and the event story. The
    // expected messages also fix the order, with the event story last.
    const wt_test::TempFolder copy =
        testsupport::LinkedContentCopy({"Stories/Story7.json", "StoryHalloween/Story01.json"});
    EXPECT_EQ(StoryCatalog::MissingAssets(copy.path()),
              (std::vector<std::string>{"story Stories/Story7 has no asset: Stories/Story7.json is missing",
                                        "story StoryHalloween/Story01 has no asset: StoryHalloween/Story01.json is "
                                        "missing"}));
}

}  // namespace
