// The check that every text a player reads has each language: each kind of gap in a small content
// folder is named once, and what is the same in every language or never shown passes. The game's
// own content is checked by tools/validate-content.
#include <gtest/gtest.h>

#include "game/localization/LanguageContentCheck.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds a folder with both complete and incomplete texts, then compares the whole list of
// findings. A gap that is missed, reported twice or reported for a sound text fails the test
// alike.
TEST(LanguageContentCheckTest, EachTextWithoutALanguageIsNamed) {
    wt_test::TempFolder root("languages");
    // Languages are told apart by position: English, Vietnamese, Russian, Spanish. An empty string
    // counts as a gap just like a missing entry, so row 1 lacks Russian, and row 2 with its two
    // entries lacks Russian and Spanish.
    root.Write("localization/LanguageData.txt", R"({"languageData": [
        {"textId": 0, "stringData": ["Play", "Chơi", "Играть", "Jugar"]},
        {"textId": 1, "stringData": ["Back", "Quay lại", "", "Volver"]},
        {"textId": 2, "stringData": ["Claim", "Nhận"]}]})");
    root.Write("prefabs/sets/Good.json", R"({"name": "Good 1", "components": [{"type": "ItemSets",
        "_catalogName": "Sweet", "_catalogNameData": ["Sweet", "Ngọt ngào", "Милый", "Dulce"]}]})");
    root.Write("prefabs/sets/Bad.json", R"({"name": "Bad 1", "components": [{"type": "ItemSets",
        "_catalogName": "Casual", "_catalogNameData": ["Casual", "Thường ngày", "Повседневный"]}]})");
    // With no list of translations at all, the title is reported once for each of the four
    // languages, English included.
    root.Write("prefabs/sets/Bare.json", R"({"name": "Bare 1", "components": [{"type": "ItemSets",
        "_catalogName": "Party"}]})");
    // Title and Story should be reported. Label passes because a UITextLanguage component supplies
    // its text, Coins because it has no words to translate, and the line under EN because it sits
    // in a branch for one language.
    root.Write("prefabs/Screen.json", R"({"name": "Screen", "children": [
        {"name": "Title", "components": [{"type": "Text", "_text": "<color=#4A3B52>Hello</color>"}]},
        {"name": "Label", "components": [{"type": "Text", "_text": "Play"}, {"type": "UITextLanguage", "_textId": 0}]},
        {"name": "Coins", "components": [{"type": "Text", "_text": "1,500 ★"}]},
        {"name": "Name", "components": [{"type": "Text", "_text": "Wardrobe Tales"}]},
        {"name": "Story", "components": [{"type": "StoryData", "_textGoal": "Go",
                                          "_textGoalData": ["Go", "Đi", "Идём", ""]}]},
        {"name": "EN", "children": [{"name": "Line1", "components": [{"type": "Text", "_text": "Today"}]}]}]})");
    root.Write("BoxChatLocalizeData/Emote/Emote01.json", R"({"type": "LocalizeSO", "_listLocalizeInfo": [
        {"TextData": "Wow"}, {"TextData": "Ôi"}, {"TextData": ""}, {"TextData": "¡Guau!"}]})");
    root.Write("Stories/Titles/Story1.json",
               R"({"type": "StaticTextSO", "TextData": ["Picnic", "Dã ngoại", "Пикник"]})");
    // The same kind of plain text as Title above, but neither this file nor the scene below may be
    // reported.
    root.Write("data/notes.json", R"({"name": "Notes", "components": [{"type": "Text", "_text": "Hello"}]})");
    root.Write("scenes/Demo.json", R"({"objects": [{"name": "Hi", "components": [{"type": "Text", "_text": "Hi"}]}]})");

    std::vector<std::string> got = LanguageContentCheck::Run(root.path());
    // The order of the findings is not part of the check, so both lists are sorted before they are
    // compared.
    std::sort(got.begin(), got.end());
    // Twelve findings: four from Bare.json, three from the label table, two from Screen.json and
    // one from each of the other three files.
    std::vector<std::string> expected{
        "BoxChatLocalizeData/Emote/Emote01.json: the line has no text in Russian",
        "Stories/Titles/Story1.json: the fixed text has no text in Spanish",
        "localization/LanguageData.txt: row 1 has no text in Russian",
        "localization/LanguageData.txt: row 2 has no text in Russian",
        "localization/LanguageData.txt: row 2 has no text in Spanish",
        "prefabs/Screen.json: /Screen/Story: the goal has no text in Spanish",
        "prefabs/Screen.json: /Screen/Title: \"<color=#4A3B52>Hello</color>\" is shown in one language only",
        "prefabs/sets/Bad.json: /Bad 1: the page title \"Casual\" has no text in Spanish",
        "prefabs/sets/Bare.json: /Bare 1: the page title \"Party\" has no text in English",
        "prefabs/sets/Bare.json: /Bare 1: the page title \"Party\" has no text in Russian",
        "prefabs/sets/Bare.json: /Bare 1: the page title \"Party\" has no text in Spanish",
        "prefabs/sets/Bare.json: /Bare 1: the page title \"Party\" has no text in Vietnamese",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);

    // Without the label table the check must still return and name the file as missing. The other
    // findings of this second run are not compared.
    std::filesystem::remove(root / LanguageContentCheck::LABEL_TABLE);
    got = LanguageContentCheck::Run(root.path());
    EXPECT_NE(std::find(got.begin(), got.end(), "localization/LanguageData.txt: missing"), got.end());
}

}  // namespace
