// The battle's rules that need no scene: the draw order, the scores, the name search, the
// opponent's second half set, the callout scale and the split screen's geometry.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BotOutfitController.h"
#include "game/battle/ItemInspector.h"
#include "game/battle/ThemeRandomize.h"
#include "game/dressup/ItemSets.h"
#include "tests/support/InterfaceFixture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

TEST(BattleRulesTest, TheFirstThreeDrawsAreFixedAndEveryDrawKeepsAllThemesOnce) {
    eng::Random::InitState(7);
    const std::vector<std::pair<int, int>> fixed{{3, 1}, {0, 5}, {2, 7}};
    for (int battle = 0; battle < 3; ++battle) {
        const std::vector<int> order = ThemeRandomize::RandomizeListIndex(8, battle);
        EXPECT_EQ(order[0], fixed[battle].first) << battle;
        EXPECT_EQ(order[1], fixed[battle].second) << battle;
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 8u);
    }
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 200; ++i) {
        const std::vector<int> order = ThemeRandomize::RandomizeListIndex(8, 3 + i % 5);
        ASSERT_EQ(order.size(), 8u);
        EXPECT_NE(order[0], order[1]);
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 8u);
        seen.insert({order[0], order[1]});
    }
    EXPECT_GT(seen.size(), 20u) << "later battles draw at random";
    // Too few pictures for a fixed pair: the draw stays random rather than naming a missing theme.
    const std::vector<int> few = ThemeRandomize::RandomizeListIndex(4, 1);
    for (int t : few) EXPECT_LT(t, 4);
}

TEST(BattleRulesTest, ScoresFollowTheBaseAndTheCaps) {
    struct Case {
        int base, r, player, bot;
    };
    const std::vector<Case> cases{
        {5, 0, 5, 7},    {5, 2, 7, 7},    {5, -2, 3, 7},  {7, 1, 8, 8},  {9, 1, 10, 10},
        {10, 2, 10, 10}, {11, 0, 10, 10}, {11, -2, 9, 9}, {8, -1, 7, 7}, {9, -1, 8, 8},
    };
    for (const Case& c : cases) {
        if (c.r >= 0) {
            EXPECT_EQ(BattleController::PlayerScoreFor(c.base, c.r), c.player) << c.base << " " << c.r;
        }
        if (c.r <= 1) {
            EXPECT_EQ(BattleController::BotScoreFor(c.base, c.r), c.bot) << c.base << " " << c.r;
        }
    }
    // A doll in its default items (base 5) scores 5 to 7; the opponent never below 7.
    for (int r = 0; r < 3; ++r) {
        EXPECT_GE(BattleController::PlayerScoreFor(5, r), 5);
        EXPECT_LE(BattleController::PlayerScoreFor(5, r), 7);
    }
    for (int base = 5; base <= 11; ++base)
        for (int r = -2; r <= 1; ++r) {
            EXPECT_GE(BattleController::BotScoreFor(base, r), 7);
            EXPECT_LE(BattleController::BotScoreFor(base, r), 10);
        }
}

TEST(BattleRulesTest, TheNameSearchFallsBackToTheFirstNameWhenAnAdditionPassesTheEnd) {
    EXPECT_EQ(BattleController::BOT_NAME.size(), 25u);
    EXPECT_EQ(BattleController::NextNameIndex(0, 24), 24);
    EXPECT_EQ(BattleController::NextNameIndex(10, 14), 24);
    EXPECT_EQ(BattleController::NextNameIndex(10, 15), 0);
    EXPECT_EQ(BattleController::NextNameIndex(24, 1), 0);
    for (const char* name : BattleController::BOT_NAME) {
        const std::string n(name);
        EXPECT_FALSE(n.empty());
        for (char ch : n) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(ch))) << n;
    }
}

TEST(BattleRulesTest, ACalloutFitsItsPictureWithoutEnlargingIt) {
    EXPECT_FLOAT_EQ(ItemInspector::PreviewScale(400, 200), 0.2f);
    EXPECT_FLOAT_EQ(ItemInspector::PreviewScale(60, 40), 1.0f);
}

float Area(const std::vector<eng::Vector2>& poly) {
    float a = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const eng::Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::abs(a) / 2;
}

TEST(BattleRulesTest, TheSplitKeepsEachSideOfADiagonalLine) {
    using namespace battle_effects;
    // The left half fills the screen at 1 and is gone at 0; the right half the other way round.
    EXPECT_NEAR(Area(KeptPart(1, 0)), 1.0f, 1e-5f);
    EXPECT_NEAR(Area(KeptPart(0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(Area(KeptPart(0, 1)), 1.0f, 1e-5f);
    EXPECT_NEAR(Area(KeptPart(1, 1)), 0.0f, 1e-5f);
    // At the middle the line leans: the left half is wider at the top than at the bottom.
    EXPECT_LT(SplitEdge(0.5f, 0), 0.5f);
    EXPECT_GT(SplitEdge(0.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(SplitEdge(0.5f, 0.5f), 0.5f);
    const auto left = KeptPart(0.5f, 0);
    const auto right = KeptPart(0.5f, 1);
    EXPECT_NEAR(Area(left), 0.5f, 1e-5f);
    EXPECT_NEAR(Area(right), 0.5f, 1e-5f);
    // The dividing line is a thin band on the kept side, none without thickness.
    const auto band = LineBand(0.5f, 0, 0.005f);
    ASSERT_GE(band.size(), 4u);
    for (const auto& p : band) {
        EXPECT_LE(p.x, SplitEdge(0.5f, p.y) + 1e-5f);
        EXPECT_GE(p.x, SplitEdge(0.5f, p.y) - 0.005f - 1e-5f);
    }
    EXPECT_TRUE(LineBand(0.5f, 0, 0).empty());
    // The blur grows in steps with the amount and is none when sharp.
    EXPECT_EQ(BlurRadius(0, 400), 0);
    EXPECT_GT(BlurRadius(1, 400), BlurRadius(0.5f, 400));
    EXPECT_GT(BlurRadius(0.5f, 400), 0);
}

// Sets built in code: the opponent's second half.
class BotSetsTest : public ::testing::Test {
protected:
    testsupport::InterfaceWorld world_{{.folderTag = "bot-sets", .resetStatics = {}}};

    ItemSets* Set(const std::string& name, bool half, const std::string& other) {
        json tree = {
            {"name", name},
            {"components", json::array({json{{"type", "ItemSets"}, {"_isHalfSet", half}, {"_otherSets", other}}})}};
        eng::GameObject* go = testsupport::InterfaceWorld::Build(tree);
        if (!go) return nullptr;
        go->SetName(name);
        return go->GetComponent<ItemSets>();
    }
};

TEST_F(BotSetsTest, AHalfSetTakesItsNamedPartnerOrElseTheNextSet) {
    ItemSets* top = Set("Beach 1", true, "Beach 2");
    ItemSets* other = Set("Party 1", false, "");
    ItemSets* stranger = Set("Party 2", true, "Party 3");
    ItemSets* partner = Set("Beach 2", true, "Beach 1");
    ASSERT_TRUE(top && other && stranger && partner);
    EXPECT_EQ(BotOutfitController::SecondarySet({top, other, stranger, partner}), partner);
    // No set names it: the one that follows completes it.
    EXPECT_EQ(BotOutfitController::SecondarySet({top, other, stranger}), other);
    // A whole set that names it does not count; only half sets pair.
    ItemSets* wholeNamer = Set("Beach 3", false, "Beach 1");
    EXPECT_EQ(BotOutfitController::SecondarySet({top, stranger, wholeNamer}), stranger);
    EXPECT_EQ(BotOutfitController::SecondarySet({top}), nullptr);
}

}  // namespace
