// The battle's data records as content writes them.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "game/battle/BattleDialogSO.h"
#include "game/battle/ThemeDataSO.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>

namespace {

using nlohmann::json;

// Checks theme and battle-line records by writing them as JSON into a temporary content folder,
// loading them through eng::Resources and reading the fields back. The fixture registers the types
// and points the content root at that folder before any load. It also writes the picture, item set
// and sound clip that the records refer to by path.
class BattleRecordsTest : public ::testing::Test {
protected:
    BattleRecordsTest() {
        store_ = std::make_unique<eng::PreferenceStore>(root_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        RegisterAllTypes();
        eng::Resources::SetContentRoot(root_.path());
        // Records name this picture "art/Bg", without the extension.
        testsupport::WriteTextAsset(root_.path(), "art/Bg.svg",
                                    "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
        // The object's name differs from its path, so a check on "sets/A" can't pass by matching
        // the name.
        testsupport::WriteJsonAsset(root_.path(), "sets/A",
                                    {{"name", "A 1"}, {"components", json::array({json{{"type", "ItemSets"}}})}});
        testsupport::WriteJsonAsset(root_.path(), "voice", testsupport::SineClip(0.5));
    }
    ~BattleRecordsTest() override {
        testsupport::ReleaseContentFolder();
        store_.reset();
    }

    // Declared before store_ so that it is destroyed after it: prefs.db lies inside this folder.
    wt_test::TempFolder root_{"battle-records"};
    std::unique_ptr<eng::PreferenceStore> store_;
};

TEST_F(BattleRecordsTest, ThemeRecordReadsItsFieldsAndIsNamedByItsFile) {
    // The same set is listed twice on purpose: both entries must survive, giving a size of 2.
    testsupport::WriteJsonAsset(
        root_.path(), "ThemeData/4",
        {{"type", "ThemeDataSO"}, {"_bg", "art/Bg"}, {"_itemSets", {"sets/A", "sets/A"}}, {"_preview", "art/Bg"}});
    EXPECT_EQ(ThemeDataSO::PathOf(4), "ThemeData/4");
    auto theme = eng::Resources::Load<ThemeDataSO>(ThemeDataSO::PathOf(4));
    ASSERT_TRUE(theme);
    EXPECT_TRUE(theme->Bg());
    EXPECT_TRUE(theme->Preview());
    ASSERT_EQ(theme->ItemSets().size(), 2u);
    EXPECT_EQ(theme->ItemSets()[0]->path(), "sets/A");
    // The record has no name field, so "4" comes from the file ThemeData/4.
    EXPECT_EQ(theme->Name(), "4");
}

TEST_F(BattleRecordsTest, DialogRecordReadsItsFieldsAndAWrongFieldIsRefused) {
    testsupport::WriteJsonAsset(root_.path(), "BattleDialog/Bot3",
                                {{"type", "BattleDialogSO"},
                                 {"_textData", {"Hi", "Chào", "Привет", "Hola"}},
                                 {"_audioClipData", {"voice", "voice", "voice", "voice"}},
                                 {"_isPlayer", false}});
    EXPECT_EQ(BattleDialogSO::PathOf(false, 3), "BattleDialog/Bot3");
    // The number is written without padding: true and 10 give Player10.
    EXPECT_EQ(BattleDialogSO::PathOf(true, 10), "BattleDialog/Player10");
    auto line = eng::Resources::Load<BattleDialogSO>("BattleDialog/Bot3");
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->IsPlayer());
    ASSERT_EQ(line->TextData().size(), 4u);
    EXPECT_EQ(line->TextData()[2], "Привет");
    ASSERT_EQ(line->AudioClipData().size(), 4u);
    EXPECT_TRUE(line->AudioClipData()[3]);

    // "_text" stands where the valid record has "_textData"; one unknown field makes the whole
    // load fail, and the log must name it.
    testsupport::WriteJsonAsset(root_.path(), "BattleDialog/Player1",
                                {{"type", "BattleDialogSO"}, {"_text", {"Hi"}}, {"_isPlayer", true}});
    // Capturing has to start before the load, which is what writes the message.
    eng::Log::Capture log;
    EXPECT_FALSE(eng::Resources::Load<BattleDialogSO>("BattleDialog/Player1"));
    EXPECT_TRUE(log.ContainsPart("_text"));
}

}  // namespace
