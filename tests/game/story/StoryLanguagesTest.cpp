// Every story reads in the player's language: in Vietnamese, Russian and Spanish the goal, the bubble
// lines and the diary lines of each story are that language's own, never the English text left in
// place (a text may match the English one only when it is names alone).
#include <gtest/gtest.h>

#include "game/story/StoryCatalog.h"
#include "game/story/StoryData.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const fs::path kContent = WT_TEST_CONTENT_DIR;
// Index 0 to 3 stands for the same language in kNames, kHolders, StoryTexts::byLanguage and in the
// goal and bubble-line arrays of the content, so a reordering has to touch them together. The test
// also relies on 0 being English and 2 being Russian.
constexpr int kLanguages = 4;
const char* const kNames[kLanguages] = {"English", "Vietnamese", "Russian", "Spanish"};
const char* const kHolders[kLanguages] = {"en", "vi", "ru", "es"};

// Parsing runs with exceptions off, so a missing or malformed file yields a discarded value
// instead of a throw.
json Read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

// Every word starts with a capital (or is no word at all): "Luna!", "Kai".
bool NamesOnly(const std::string& text) {
    bool atWordStart = true;
    // The bytes are taken as unsigned char because std::isalpha is undefined for negative values.
    for (unsigned char c : text) {
        if (std::isalpha(c)) {
            if (atWordStart && !std::isupper(c)) return false;
            atWordStart = false;
        } else if (c < 0x80) {
            // Any ASCII character that is not a letter ends the word, so the "s" of "Luna's"
            // counts as a lowercase start and fails. Bytes of 0x80 and above leave the state
            // alone: in "Mía" the accented letter does not split the name.
            atWordStart = true;
        }
    }
    return true;
}

bool HasCyrillic(const std::string& text) {
    // Writing the bound as i + 1 keeps an empty string from wrapping below zero. The last byte can
    // be left out because a two-byte letter needs another byte after its lead byte.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xD0 || c == 0xD1) return true;  // lead bytes of U+0400..U+047F
    }
    return false;
}

// One story's texts by language: the goal, its bubble lines and its narration lines.
struct StoryTexts {
    std::string name;
    std::vector<std::string> byLanguage[kLanguages];
};

// Walks the whole tree and, at an object whose id is a language code, takes the Text components of
// its direct children.
void CollectNarration(const json& node, StoryTexts& out) {
    if (node.is_object()) {
        const std::string id = node.value("id", "");
        for (int lang = 0; lang < kLanguages; ++lang) {
            if (id != kHolders[lang] || !node.contains("children")) continue;
            for (const json& line : node["children"])
                for (const json& c : line.value("components", json::array()))
                    if (c.value("type", "") == "Text") out.byLanguage[lang].push_back(c.value("_text", ""));
        }
        // The walk goes on below a language holder too; its lines are not added twice unless they
        // carry a language code as their own id.
        for (const auto& [key, value] : node.items()) CollectNarration(value, out);
    } else if (node.is_array()) {
        for (const json& v : node) CollectNarration(v, out);
    }
}

// Gathers goals, then narration, then bubble lines into one list per language. The checks are
// EXPECT, since ASSERT cannot be used in a function that returns a value.
StoryTexts Collect(const std::string& storyPath, const fs::path& lineFolder) {
    StoryTexts out{storyPath, {}};
    const json story = Read(kContent / (storyPath + ".json"));
    EXPECT_FALSE(story.is_discarded()) << storyPath;
    for (const json& c : story.value("components", json::array())) {
        if (c.value("type", "") != "StoryData") continue;
        const json goals = c.value("_textGoalData", json::array());
        EXPECT_EQ(goals.size(), static_cast<std::size_t>(kLanguages)) << storyPath << " goal";
        // The second bound keeps the index inside the array when a story has too few goals, which
        // the line above has already reported.
        for (int lang = 0; lang < kLanguages && lang < static_cast<int>(goals.size()); ++lang)
            out.byLanguage[lang].push_back(goals[lang].get<std::string>());
    }
    CollectNarration(story, out);
    EXPECT_TRUE(fs::is_directory(kContent / lineFolder)) << lineFolder;
    // directory_iterator throws on a missing folder, so after the failure is recorded the loop is
    // skipped and the other stories still get checked.
    if (fs::is_directory(kContent / lineFolder)) {
        for (const auto& entry : fs::directory_iterator(kContent / lineFolder)) {
            const json line = Read(entry.path());
            const json infos = line.value("_listLocalizeInfo", json::array());
            EXPECT_EQ(infos.size(), static_cast<std::size_t>(kLanguages)) << entry.path();
            for (int lang = 0; lang < kLanguages && lang < static_cast<int>(infos.size()); ++lang)
                out.byLanguage[lang].push_back(infos[lang].value("TextData", ""));
        }
    }
    return out;
}

std::vector<StoryTexts> EveryStory() {
    std::vector<StoryTexts> stories;
    for (int id : StoryCatalog::StoryIds())
        stories.push_back(
            Collect(StoryData::StoryPath(id), fs::path("BoxChatLocalizeData/Story") / StoryData::StoryFolder(id)));
    stories.push_back(Collect(StoryData::HALLOWEEN_STORY_PATH, "BoxChatLocalizeData/StoryHalloween/Story01"));
    return stories;
}

TEST(StoryLanguagesTest, EveryStoryIsWrittenInEachLanguageOfItsOwn) {
    const std::vector<StoryTexts> stories = EveryStory();
    EXPECT_EQ(stories.size(), StoryCatalog::StoryPaths().size());
    for (const StoryTexts& story : stories) {
        SCOPED_TRACE(story.name);
        // The comparison is with the whole set of the story's English texts, not line by line, so
        // English text is found even when it sits at another position.
        const std::set<std::string> english(story.byLanguage[0].begin(), story.byLanguage[0].end());
        EXPECT_GE(english.size(), 6u) << "a goal, bubble lines and narration";
        for (int lang = 1; lang < kLanguages; ++lang) {
            SCOPED_TRACE(kNames[lang]);
            EXPECT_GE(story.byLanguage[lang].size(), 6u) << "texts are missing";
            for (const std::string& text : story.byLanguage[lang]) {
                // A missing TextData or _text is collected as an empty string, and NamesOnly
                // accepts an empty string, so emptiness needs this check of its own.
                EXPECT_FALSE(text.empty());
                if (english.count(text)) {
                    EXPECT_TRUE(NamesOnly(text)) << "\"" << text << "\" is the English text";
                }
                if (lang == 2) {
                    EXPECT_TRUE(HasCyrillic(text) || NamesOnly(text)) << "\"" << text << "\" is not Russian";
                } else {
                    EXPECT_FALSE(HasCyrillic(text)) << "\"" << text << "\" is Russian";
                }
            }
        }
    }
}

// The check itself: English left in a Spanish line is caught, a name alone is not.
TEST(StoryLanguagesTest, OnlyNamesMayStayAsTheyAre) {
    EXPECT_TRUE(NamesOnly("Luna!"));
    EXPECT_TRUE(NamesOnly("Kai, Mia"));
    EXPECT_FALSE(NamesOnly("Happy Halloween! Trick or treat!"));
    EXPECT_FALSE(NamesOnly("Luna and me"));
    EXPECT_TRUE(HasCyrillic("Привет"));
    // The accented Vietnamese letters are encoded with lead bytes other than 0xD0 and 0xD1.
    EXPECT_FALSE(HasCyrillic("Chúc mừng"));
}

}  // namespace
