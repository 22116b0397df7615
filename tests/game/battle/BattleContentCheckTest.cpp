// The check of what a battle can reach: the game's own content passes, and each kind of hole in
// a small content folder is named.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "game/battle/BattleContentCheck.h"
#include "game/battle/ThemeDataSO.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The newline after each entry keeps a searched phrase from matching across two faults. No faults
// give an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// Runs the check against a chosen content root, either the game's own or a small one written into
// root_. The root is a setting shared by the whole process, so the fixture remembers the first one
// and puts it back at the end.
class BattleContentCheckTest : public ::testing::Test {
protected:
    BattleContentCheckTest() { RegisterAllTypes(); }
    // Runs before the members are destroyed, so the resources have stopped pointing at the
    // temporary folder by the time it goes. An empty saved_ means that Check never changed the
    // root.
    ~BattleContentCheckTest() override {
        testsupport::ReleaseContentFolder();
        if (!saved_.empty()) eng::Resources::SetContentRoot(saved_);
    }

    // A set prefab with one item below a Content child, the item being named after the set: "T4 2"
    // holds "T4 2Item". The partner is given by the other set's name, not its path. The explicit
    // json::array calls matter because nlohmann reads a braced list of string-and-value pairs as
    // an object.
    static json Set(const std::string& name, bool half, const std::string& partner) {
        return {
            {"name", name},
            {"components", json::array({json{{"type", "ItemSets"}, {"_isHalfSet", half}, {"_otherSets", partner}}})},
            {"children",
             json::array({json{
                 {"name", "Content"},
                 {"children", json::array({json{{"name", name + "Item"},
                                                {"components", json::array({json{{"type", "ItemWearable"}}})}}})}}})}};
    }

    // Both lists are indexed by language, so a list that is too short lacks its last languages.
    static json Line(json texts, json voices, bool isPlayer) {
        return {{"type", "BattleDialogSO"}, {"_textData", texts}, {"_audioClipData", voices}, {"_isPlayer", isPlayer}};
    }
    static const json& Texts() {
        static const json texts = {"Hi", "Chào", "Привет", "Hola"};
        return texts;
    }
    static const json& Voices() {
        static const json voices = {"voice", "voice", "voice", "voice"};
        return voices;
    }

    // A Battle scene whose draw shows `pictures` theme pictures.
    static void WriteDraw(const fs::path& r, int pictures) {
        // The build list leads to the Battle scene and the scene to the draw, so both records are
        // needed. The same picture is repeated because only the length of the list matters here.
        testsupport::WriteJsonAsset(r, "scenes/build",
                                    json::array({json{{"index", 2}, {"name", "Battle"}, {"path", "scenes/Battle"}}}));
        json list = json::array();
        for (int i = 0; i < pictures; ++i) list.push_back("art/Bg");
        const json draw = {{"type", "ThemeRandomize"}, {"_listTheme", list}};
        testsupport::WriteJsonAsset(
            r, "scenes/Battle",
            {{"objects", json::array({json{{"name", "Draw"}, {"components", json::array({draw})}}})}});
    }

    // Eight themes of a whole set and a pair of half sets each, and every battle line.
    void WriteComplete() {
        testsupport::WriteTextAsset(root_.path(), "art/Bg.svg",
                                    "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
        testsupport::WriteJsonAsset(root_.path(), "voice", testsupport::SineClip(0.5));
        for (int t = 0; t < 8; ++t) WriteTheme(t);
        for (const char* who : {"Player", "Bot"}) {
            for (int n = 1; n <= 10; ++n) {
                testsupport::WriteJsonAsset(root_.path(), std::string("BattleDialog/") + who + std::to_string(n),
                                            Line(Texts(), Voices(), std::string(who) == "Player"));
            }
        }
    }

    // Theme 4, for example, gets the whole set "T4 1" and the halves "T4 2" and "T4 3", which name
    // each other. File names end in a letter and set names in a digit, so a path cannot pass for a
    // partner's name.
    void WriteTheme(int t) {
        const std::string k = "T" + std::to_string(t);
        testsupport::WriteJsonAsset(root_.path(), "sets/" + k + "a", Set(k + " 1", false, ""));
        testsupport::WriteJsonAsset(root_.path(), "sets/" + k + "b", Set(k + " 2", true, k + " 3"));
        testsupport::WriteJsonAsset(root_.path(), "sets/" + k + "c", Set(k + " 3", true, k + " 2"));
        testsupport::WriteJsonAsset(root_.path(), "ThemeData/" + std::to_string(t),
                                    {{"type", "ThemeDataSO"},
                                     {"_bg", "art/Bg"},
                                     {"_itemSets", {"sets/" + k + "a", "sets/" + k + "b", "sets/" + k + "c"}},
                                     {"_preview", "art/Bg"}});
    }

    std::vector<std::string> Check(const fs::path& root) {
        // Saved on the first call only; by a second call the current root may already be the
        // temporary folder.
        if (saved_.empty()) saved_ = eng::Resources::contentRoot();
        eng::Resources::SetContentRoot(root);
        // Cleared after the switch, since records cached by an earlier run would hide files that
        // have been changed or removed since.
        eng::Resources::Clear();
        return BattleContentCheck::Run();
    }

    // Declared before engine_, so it is destroyed after it and the folder outlives the engine.
    wt_test::TempFolder root_{"battle-check"};
    eng::Engine engine_;
    fs::path saved_;
};

TEST_F(BattleContentCheckTest, TheGamesOwnBattleContentIsComplete) {
    const auto faults = Check(WT_TEST_CONTENT_DIR);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// Eight themes of three or more sets each, at least ten half sets whose partner is in the same
// theme, items for free, for coins and for an advertisement, and no item name (its unlock key)
// shared with another set.
TEST_F(BattleContentCheckTest, TheGamesThemesBringTheirOwnWardrobes) {
    // The result is ignored; the call is made to point the resources at the game's content for the
    // loads below.
    Check(WT_TEST_CONTENT_DIR);
    int sets = 0, halves = 0, free = 0, coins = 0, ads = 0;
    std::set<std::string> names;
    for (int t = 0; t < BattleContentCheck::MIN_THEMES; ++t) {
        SCOPED_TRACE(t);
        auto theme = eng::Resources::Load<ThemeDataSO>(ThemeDataSO::PathOf(t));
        ASSERT_TRUE(theme);
        EXPECT_GE(theme->ItemSets().size(), 3u);
        for (const auto& prefab : theme->ItemSets()) {
            ASSERT_TRUE(prefab);
            ++sets;
            // Dumping and parsing again converts the prefab's tree to the plain json type. As root
            // is const, indexing a missing key is undefined behaviour, so this test relies on each
            // set having its ItemSets component first and its items under the second child.
            const json root = json::parse(prefab->root().dump());
            const json& component = root["components"][0];
            ASSERT_EQ(component["type"], "ItemSets");
            // A half set counts once it names a partner. Whether that partner belongs to the same
            // theme is for BattleContentCheck::Run to decide.
            if (component.value("_isHalfSet", false) && !component.value("_otherSets", "").empty()) ++halves;
            for (const json& item : root["children"][1]["children"]) {
                // The set of names spans all the themes, so insert also reports a repeat between
                // two of them.
                EXPECT_TRUE(names.insert(item["name"].get<std::string>()).second) << item["name"];
                for (const json& c : item["components"]) {
                    if (c["type"] != "ItemWearable") continue;
                    // An advertisement takes precedence: an item with both the flag and a price
                    // counts under ads alone. One with neither is free.
                    if (c.value("_isRequireAds", false))
                        ++ads;
                    else if (c.value("_costInCoin", 0) > 0)
                        ++coins;
                    else
                        ++free;
                }
            }
        }
    }
    // Eight themes of at least three sets.
    EXPECT_GE(sets, 24);
    EXPECT_GE(halves, 10);
    EXPECT_GT(free, 0);
    EXPECT_GT(coins, 0);
    EXPECT_GT(ads, 0);
    // The stories' and the collections' sets.
    for (const char* folder : {"prefabs/sets", "Collections/Sets"}) {
        const auto prefabs = eng::Resources::LoadAll<eng::Prefab>(folder);
        // Without this, an empty or renamed folder would let the loop below pass without checking
        // anything.
        EXPECT_FALSE(prefabs.empty()) << folder;
        for (const auto& prefab : prefabs) {
            const json root = json::parse(prefab->root().dump());
            // These names are looked up but not added, so only a clash with a theme's item fails,
            // not one between the two folders.
            for (const json& item : root["children"][1]["children"])
                EXPECT_FALSE(names.count(item["name"].get<std::string>())) << item["name"] << " of " << prefab->path();
        }
    }
}

TEST_F(BattleContentCheckTest, EachHoleTheDrawCouldReachIsNamed) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        const char* expected;
    };
    // Each case damages a complete folder in one way and gives a fragment of the fault expected
    // for it. The partner case names "T1 3", a set that does exist but in theme 1, so existence
    // alone is not enough. With nine pictures the indices run from 0 to 8, which makes ThemeData/8
    // the missing record.
    const std::vector<Case> cases = {
        {"a theme record gone", [](const fs::path& r) { fs::remove(r / "ThemeData/5.json"); }, "ThemeData/5: missing"},
        {"a theme without its preview",
         [](const fs::path& r) {
             testsupport::WriteJsonAsset(r, "ThemeData/2",
                                         {{"type", "ThemeDataSO"}, {"_bg", "art/Bg"}, {"_itemSets", {"sets/T2a"}}});
         },
         "ThemeData/2: no outfit preview"},
        {"a theme without sets",
         [](const fs::path& r) {
             testsupport::WriteJsonAsset(r, "ThemeData/0",
                                         {{"type", "ThemeDataSO"}, {"_bg", "art/Bg"}, {"_preview", "art/Bg"}});
         },
         "ThemeData/0: no item sets"},
        {"a half set naming a set of another theme",
         [](const fs::path& r) { testsupport::WriteJsonAsset(r, "sets/T4b", Set("T4 2", true, "T1 3")); },
         "half set 'T4 2' names the partner 'T1 3'"},
        {"a set with no items",
         [](const fs::path& r) {
             testsupport::WriteJsonAsset(r, "sets/T6a",
                                         {{"name", "T6 1"}, {"components", json::array({json{{"type", "ItemSets"}}})}});
         },
         "set sets/T6a has no items"},
        {"the draw showing a ninth picture with no record", [](const fs::path& r) { WriteDraw(r, 9); },
         "ThemeData/8: missing"},
        {"a draw of fewer than eight pictures", [](const fs::path& r) { WriteDraw(r, 7); },
         "at least 8 theme pictures, the Battle scene has 7"},
        {"the eighth theme gone", [](const fs::path& r) { fs::remove(r / "ThemeData/7.json"); },
         "ThemeData/7: missing"},
        {"a battle line gone", [](const fs::path& r) { fs::remove(r / "BattleDialog/Bot10.json"); },
         "BattleDialog/Bot10: missing"},
        {"a line without its Russian voice",
         [](const fs::path& r) {
             // Two voices cover languages 0 and 1, so the first gap is at 2.
             testsupport::WriteJsonAsset(r, "BattleDialog/Player4", Line(Texts(), {"voice", "voice"}, true));
         },
         "BattleDialog/Player4: no voice for language 2"},
        {"a line with an empty text",
         [](const fs::path& r) {
             testsupport::WriteJsonAsset(r, "BattleDialog/Bot1", Line({"Hi", "", "Привет", "Hola"}, Voices(), false));
         },
         "BattleDialog/Bot1: no text for language 1"},
        {"an opponent's line marked as the player's",
         [](const fs::path& r) { testsupport::WriteJsonAsset(r, "BattleDialog/Bot3", Line(Texts(), Voices(), true)); },
         "BattleDialog/Bot3: _isPlayer should be false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilt from nothing for each case, so that damage from one cannot leak into the next.
        fs::remove_all(root_.path());
        fs::create_directories(root_.path());
        WriteComplete();
        // Proves that the folder passes before it is spoiled, which ties any later fault to the
        // spoiling. A failure here ends the whole test, while the expectation below lets the
        // remaining cases run.
        ASSERT_TRUE(Check(root_.path()).empty()) << Joined(Check(root_.path()));
        c.spoil(root_.path());
        const auto faults = Check(root_.path());
        const std::string all = Joined(faults);
        // Other faults may appear beside the expected one, since one hole can have several
        // effects.
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    }
}

}  // namespace
