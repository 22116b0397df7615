/*
 * Drives the localization object through the fixture: a test writes a JSON label table or
 * speech-bubble files into its content folder, starts the object for one frame, and reads texts
 * back by row, through a spawned label or as a bubble line. The current language id lives in the
 * user data, so a test may set it directly and query, or go through ChangeLanguage when labels on
 * screen have to follow. Starting a second time within one test needs Launch first, which drops
 * the engine with its objects but keeps the stored preferences. The last test swaps in the shipped
 * content instead of written files.
 */
#include "tests/game/localization/LocalizationFixture.h"

#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using loctest::json;
using loctest::Table;
using LT = Configs::LOCALIZE_TYPE;

// The column is the language id and the row is the text id, so kRows[1][3] is "Ajustes". Tests
// index it directly, which makes both orders part of the expectations.
const std::vector<std::vector<std::string>> kRows = {
    {"Continue", "Tiếp tục", "Продолжить", "Continuar"},
    {"Settings", "Cài đặt", "Настройки", "Ajustes"},
    {"Day", "Ngày", "День", "Día"},
};

class LocalizationTest : public loctest::LocalizationFixture {
protected:
    // A label showing row `row`.
    eng::Text* Label(int row) {
        // The Text starts as "authored", so a test can tell a relabelled label from an untouched
        // one. Spawn it after StartLocalization unless the missing object is the point, because
        // the label asks for its text as it is created.
        eng::GameObject* go =
            Spawn({{"name", "Label"},
                   {"components", json::array({json{{"type", "Text"}, {"_text", "authored"}},
                                               json{{"type", "UITextLanguage"}, {"_textId", row}}})}});
        return go ? go->GetComponent<eng::Text>() : nullptr;
    }
};

// The language of the first launch follows the phone; once the player picks one, it stays.
TEST_F(LocalizationTest, FirstLaunchFollowsThePhoneAndTheChoiceSurvivesARestart) {
    // The phone language has to be set before the object starts, since that is when a first launch
    // reads it. Here es gives id 3, so row 1 reads entry 3 and the fourth font is used.
    eng::SystemInfo::SetLanguageOverride("es_ES.UTF-8");
    Localization* loc = StartLocalization(Table(kRows));
    ASSERT_NE(loc, nullptr);
    eng::Text* label = Label(1);
    EXPECT_EQ(UserData::LanguageId(), 3);
    EXPECT_EQ(label->text(), "Ajustes");
    EXPECT_EQ(label->font(), "Font ES");

    // The settings' language button: the next language, chosen for good.
    UserData::CheckLanguage(1);
    // NextLanguageId(3) wraps to 0, and ChangeLanguage relabels the label that already exists: row
    // 1, entry 0 is "Settings".
    loc->ChangeLanguage(Localization::NextLanguageId(UserData::LanguageId()));
    EXPECT_EQ(UserData::LanguageId(), 0);
    EXPECT_EQ(label->text(), "Settings");

    // The engine is rebuilt here, so loc and label must not be used past this point. The
    // preference store and the Spanish override both stay, which sets the saved choice against the
    // phone.
    Launch();
    StartLocalization(Table(kRows));
    EXPECT_EQ(UserData::LanguageId(), 0) << "a Spanish phone does not override the player's choice";
    EXPECT_EQ(Label(1)->text(), "Settings");
}

TEST_F(LocalizationTest, EachPhoneLanguageGivesItsLanguageId) {
    // Region and encoding suffixes make no difference to the id, and a locale outside the four
    // languages, such as pt_BR or C, ends at 0.
    const struct {
        const char* locale;
        int id;
    } cases[] = {{"en_US.UTF-8", 0}, {"vi_VN", 1}, {"ru_RU.UTF-8", 2}, {"es", 3}, {"pt_BR", 0}, {"C", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Clearing the store makes the next launch count as a first one. The stale id is written
        // after the clearing, or it would be wiped too; a start that ignored the phone would then
        // leave 2 and fail the cases expecting another id.
        store_->DeleteAll();
        UserData::LanguageId(2);  // whatever the last run left
        Launch();
        eng::SystemInfo::SetLanguageOverride(c.locale);
        StartLocalization(Table(kRows));
        EXPECT_EQ(UserData::LanguageId(), c.id);
        EXPECT_EQ(Label(0)->text(), kRows[0][c.id]);
    }
}

TEST_F(LocalizationTest, TheLanguageCycleWrapsFromSpanishToEnglish) {
    // Ids outside 0 to 3 restart the cycle at 0, so a bad stored value such as 5 or -1 still leads
    // to a real language.
    const std::pair<int, int> steps[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {5, 0}, {-1, 0}};
    for (const auto& [from, to] : steps) EXPECT_EQ(Localization::NextLanguageId(from), to) << from;
    int id = 2;
    // Starting from 2 the taps give 3, 0, 1 and 2.
    for (int tap = 0; tap < Localization::LANGUAGE_COUNT; ++tap) id = Localization::NextLanguageId(id);
    EXPECT_EQ(id, 2) << "four taps come back to the starting language";
}

TEST_F(LocalizationTest, RowsAreReadByPositionAndEndAtTheRowCount) {
    std::vector<std::vector<std::string>> rows = kRows;
    // This fourth row has a single entry, so any other language has to fall back to its entry 0.
    rows.push_back({"Only English"});
    Localization* loc = StartLocalization(Table(rows));
    ASSERT_NE(loc, nullptr);
    const int count = static_cast<int>(rows.size());
    ASSERT_EQ(static_cast<int>(loc->LangArr().languageData.size()), count);

    // Two kinds of miss differ: a row outside 0 to count - 1 gives an empty string, while a
    // language without an entry in an existing row gives entry 0.
    const struct {
        int language;
        int row;
        std::string text;
    } cases[] = {
        {1, 2, "Ngày"},     {2, 0, "Продолжить"}, {3, count - 1, "Only English"},  // missing language: entry 0
        {0, count, ""},     {2, count, ""},       {0, -1, ""},
        {7, 1, "Settings"},  // a language id beyond the row falls back to entry 0
    };
    for (const auto& c : cases) {
        // Setting the id alone is enough, because GetStr looks up the current language at the
        // moment of the call.
        UserData::LanguageId(c.language);
        EXPECT_EQ(loc->GetStr(c.row), c.text) << "row " << c.row << ", language " << c.language;
    }
}

TEST_F(LocalizationTest, FontFollowsTheLanguageAndFallsBackToTheFirst) {
    Localization* loc = StartLocalization(Table(kRows));
    ASSERT_NE(loc, nullptr);
    // An id without a font of its own, negative ones included, takes the first family in the list.
    const std::pair<int, const char*> cases[] = {
        {0, "Font EN"}, {1, "Font VI"}, {3, "Font ES"}, {5, "Font EN"}, {-1, "Font EN"}};
    for (const auto& [id, family] : cases) {
        UserData::LanguageId(id);
        EXPECT_EQ(loc->GetFont(), family) << id;
    }

    Launch();
    // The extra settings replace keys of the same name, so this empty array displaces the
    // fixture's four fonts and leaves no first family to fall back to.
    Localization* bare = StartLocalization(Table(kRows), {{"_listFontData", json::array()}});
    ASSERT_NE(bare, nullptr);
    eng::Log::Capture log;
    EXPECT_EQ(bare->GetFont(), eng::FontLibrary::kDefaultFamily);
    EXPECT_TRUE(log.ContainsPart("TW Error: Localization has no font for language"));
}

TEST_F(LocalizationTest, SpeechBubbleLinesAreFoundByFamilyStoryAndLine) {
    // Line and story numbers are padded to at least two digits: 7 becomes 07, and 123 stays as it
    // is. The story number shows up in the path for STORY lines alone. A negative line or an
    // unknown type gives an empty path.
    const struct {
        LT type;
        int line;
        bool halloween;
        int story;
        const char* path;
    } cases[] = {
        {LT::STORY, 7, false, 11, "BoxChatLocalizeData/Story/Story11/Story07"},
        {LT::STORY, 7, false, 3, "BoxChatLocalizeData/Story/Story03/Story07"},
        {LT::STORY, 12, true, 11, "BoxChatLocalizeData/StoryHalloween/Story01/Story12"},
        {LT::SELLECT, 5, false, 0, "BoxChatLocalizeData/Sellect/Sellect05"},
        {LT::SCRIPTED_EVENT, 10, false, 0, "BoxChatLocalizeData/ScriptedEvent/ScriptedEvent10"},
        {LT::EMOTE, 0, false, 0, "BoxChatLocalizeData/Emote/Emote00"},
        {LT::BATTLE, 123, false, 0, "BoxChatLocalizeData/Battle/Battle123"},
        {LT::EMOTE, -1, false, 0, ""},
        {static_cast<LT>(9), 1, false, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Localization::BoxChatPath(c.type, c.line, c.halloween, c.story), c.path)
            << static_cast<int>(c.type) << " " << c.line;
    }
}

TEST_F(LocalizationTest, ABubbleLineComesInTheCurrentLanguageOrNotAtAll) {
    // Builds one bubble asset with a text per language in id order and no audio.
    auto line = [](std::vector<std::string> texts) {
        json infos = json::array();
        for (auto& t : texts) infos.push_back({{"TextData", t}, {"AudioData", nullptr}});
        return json{{"type", "LocalizeSO"}, {"_listLocalizeInfo", infos}}.dump();
    };
    Write("BoxChatLocalizeData/Story/Story11/Story07.json", line({"Hello", "Xin chào", "Привет", "Hola"}));
    // Two entries only, so this emote exists in English and Vietnamese but not for ids 2 and 3.
    Write("BoxChatLocalizeData/Emote/Emote03.json", line({"Wow!", "Ồ!"}));
    Localization* loc = StartLocalization(Table(kRows));
    ASSERT_NE(loc, nullptr);
    UserData::CurrentLevel(3);  // the third story number plays story 11

    UserData::LanguageId(2);
    std::optional<LocalizeInfo> info = loc->GetBoxChatLocalizeData(LT::STORY, 7);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->TextData, "Привет");
    EXPECT_EQ(info->AudioData, nullptr);
    UserData::LanguageId(1);
    ASSERT_TRUE(loc->GetBoxChatLocalizeData(LT::EMOTE, 3).has_value());
    EXPECT_EQ(loc->GetBoxChatLocalizeData(LT::EMOTE, 3)->TextData, "Ồ!");

    eng::Log::Capture log;
    EXPECT_FALSE(loc->GetBoxChatLocalizeData(LT::STORY, 8).has_value());
    EXPECT_TRUE(
        log.Contains("TW Error: the speech-bubble line BoxChatLocalizeData/Story/Story11/Story08 does not exist"));
    // Unlike label rows, a bubble line does not fall back to entry 0: with entries 0 and 1
    // present, id 3 gives no value and a message naming the language.
    UserData::LanguageId(3);
    EXPECT_FALSE(loc->GetBoxChatLocalizeData(LT::EMOTE, 3).has_value());
    EXPECT_TRUE(
        log.Contains("TW Error: the speech-bubble line BoxChatLocalizeData/Emote/Emote03 has no entry for language 3"));
}

// A broken or missing table is reported, the rows that can be read keep their numbers, and the
// language still changes everywhere.
TEST_F(LocalizationTest, ABrokenLabelTableIsReportedAndTheGameGoesOn) {
    // In the last case the 7 at position 1 is no object, yet it keeps its place, so "C" is still
    // row 2 and not row 1. Row 3 has no stringData and reads empty, which makes four rows in all.
    const struct {
        const char* what;
        std::string table;
        const char* logged;
        std::vector<std::string> rows;  // English text of each row that remains
    } cases[] = {
        {"no table", "", "TW Error: Localization has no label table; every label stays empty", {}},
        {"not JSON", "{\"languageData\": [", "TW Error: the label table lang/Table is not valid JSON", {}},
        {"no row list", R"({"rows": []})", R"(TW Error: the label table lang/Table has no "languageData" list)", {}},
        {"a broken row",
         R"({"languageData": [{"textId": 0, "stringData": ["A", "a", "а", "a"]}, 7,
                              {"textId": 2, "stringData": ["C", 3, "в", "c"]}, {"textId": 3}]})",
         "TW Error: label row 1 of lang/Table is not an object; it stays empty",
         {"A", "", "C", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        // The capture has to exist before the start, because the table is read and its errors are
        // logged during it.
        eng::Log::Capture log;
        Localization* loc = StartLocalization(c.table);
        ASSERT_NE(loc, nullptr);
        EXPECT_TRUE(log.ContainsPart(c.logged)) << ::testing::PrintToString(log.texts());
        ASSERT_EQ(loc->LangArr().languageData.size(), c.rows.size());
        UserData::LanguageId(0);
        for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(loc->GetStr(static_cast<int>(i)), c.rows[i]) << i;
        UserData::LanguageId(1);
        if (c.rows.size() > 2) {
            // The Vietnamese entry of row 2 is the number 3. It counts as present but empty, so
            // the result is "" and not the English "C".
            EXPECT_EQ(loc->GetStr(2), "") << "a text that is not a string reads empty";
        }

        eng::Text* label = Label(0);
        // Entry 2 of row 0 is a Cyrillic letter, distinct from the Latin "a" beside it, so a match
        // proves the Russian column was read. With no rows the label turns empty rather than
        // keeping "authored".
        loc->ChangeLanguage(2);
        EXPECT_EQ(UserData::LanguageId(), 2);
        EXPECT_EQ(label->text(), c.rows.empty() ? "" : "а");
    }
}

TEST_F(LocalizationTest, WithoutLocalizationALabelKeepsItsTextAndSaysWhy) {
    // The event manager exists here but nothing supplies texts, which separates a missing
    // Localization from a missing event bus.
    Spawn({{"name", "Bus"}, {"components", json::array({json{{"type", "LanguageEvent"}}})}});
    eng::Log::Capture log;
    eng::Text* label = Label(0);
    EXPECT_EQ(label->text(), "authored");
    EXPECT_TRUE(log.Contains("TW Error: UITextLanguage on 'Label(Clone)' has no Localization to ask"));
}

// The shipped table, fonts and banners: every row in all four languages, the rows the code asks
// for by number, and nothing the loader complains about.
TEST_F(LocalizationTest, TheShippedLocalizationIsCompleteInEveryLanguage) {
    // Replaces the temporary content root for this test; the fixture's constructor sets it again
    // for the next one.
    eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
    eng::Log::Capture log;
    auto prefab = eng::Resources::Load<eng::Prefab>("prefabs/main/Localization");
    ASSERT_NE(prefab, nullptr);
    eng::GameObject* go = eng::Instantiate(prefab);
    ASSERT_NE(go, nullptr);
    Frames(1);
    Localization* loc = go->GetComponent<Localization>();
    ASSERT_NE(loc, nullptr);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.level, eng::LogLevel::Info) << line.text;
    }

    const auto& rows = loc->LangArr().languageData;
    // Row 35 is asked for below, so the table needs at least 36 rows.
    ASSERT_GT(rows.size(), 35u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows are looked up by position, so a textId that differs from its index would mislead
        // whoever edits the table.
        EXPECT_EQ(rows[i].textId, static_cast<int>(i));
        ASSERT_EQ(rows[i].stringData.size(), static_cast<std::size_t>(Localization::LANGUAGE_COUNT)) << "row " << i;
        for (const std::string& s : rows[i].stringData) EXPECT_FALSE(s.empty()) << "row " << i;
    }
    const std::string day[] = {"Day", "Ngày", "День", "Día"};
    for (int id = 0; id < Localization::LANGUAGE_COUNT; ++id) {
        UserData::LanguageId(id);
        EXPECT_EQ(loc->GetStr(12), day[id]);
        EXPECT_FALSE(loc->GetStr(35).empty());
        EXPECT_FALSE(loc->GetFont().empty());
        // Ranks 0 to 2 have a picture in each language, and rank 3 is past the end and gives null.
        for (int rank = 0; rank < 3; ++rank) EXPECT_NE(loc->GetBannerSprite(rank), nullptr) << id << " " << rank;
        EXPECT_EQ(loc->GetBannerSprite(3), nullptr);
    }
    EXPECT_NE(loc->GetBannerSprite(0), loc->GetBannerSprite(1));
}

}  // namespace
