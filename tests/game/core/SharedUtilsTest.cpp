/*
 * Checks the shared helpers for number and date text, the daily reward, shuffling, layers,
 * vibration, logging and the test for a pointer over the interface. Helpers that depend only on
 * their arguments are run over tables of inputs and expected results. The others get a fixture:
 * UtilsTest places a fresh store behind Prefs and lets At() pin the time, while PointerOverUiTest
 * builds a canvas without a window and feeds pointer events through engine frames. Store and clock
 * are set process-wide, so the fixture takes both away again at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Vibration.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Configs.h"
#include "game/core/Log.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using DateTime = Utils::DateTime;

class UtilsTest : public ::testing::Test {
protected:
    UtilsTest() { eng::Prefs::SetStore(&store_); }
    ~UtilsTest() override {
        // Removes the pinned time, so a later test does not read the date of this one.
        Utils::SetClock(nullptr);
        eng::Prefs::SetStore(nullptr);
    }
    void At(DateTime now) {
        // Captures by value, because the parameter is gone by the time the clock is read.
        Utils::SetClock([now] { return now; });
    }

    eng::PreferenceStore store_{":memory:"};
    eng::Engine engine_;
};

// Thousands keep up to one decimal, millions two and billions three, with trailing zeros dropped.
// The unit is picked before rounding, so 999,999 becomes 999.999 K and then "1000K", not "1M".
// Halves round away from zero: 1.235 M gives "1.24M".
TEST(UtilsFormat, FormatNumber) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // The smallest value is a case of its own because its negation does not fit in 64 bits, so a
    // plain sign flip would overflow.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const std::map<std::int64_t, std::string> cases = {
        {0, "0"},
        {999, "999"},
        {-999, "-999"},
        {1000, "1K"},
        {-1000, "-1K"},
        {1500, "1.5K"},
        {1050, "1.1K"},  // half away from zero
        {-1050, "-1.1K"},
        {1049, "1K"},
        {999'999, "1000K"},
        {1'000'000, "1M"},
        {1'234'567, "1.23M"},
        {1'235'000, "1.24M"},
        {-1'234'567, "-1.23M"},
        {10'500'000, "10.5M"},
        {999'999'999, "1000M"},
        {1'000'000'000, "1B"},
        {2'500'000'000, "2.5B"},
        {1'234'567'890, "1.235B"},
        {-2'000'000'001, "-2B"},
        {kMax, "9223372036.855B"},
        {kMin, "-9223372036.855B"},
    };
    for (const auto& [num, text] : cases) EXPECT_EQ(Utils::FormatNumber(num), text) << num;
}

// Only the first character changes, and only if it is a plain lower-case letter. Digits, spaces
// and bytes outside ASCII come back as they were, and so does the rest of the path after a slash.
TEST(UtilsFormat, FormatPath) {
    const std::map<std::string, std::string> cases = {
        {"", ""},
        {"bed", "Bed"},
        {"Bed", "Bed"},
        {"1bed", "1bed"},
        {"b", "B"},
        {" bed", " bed"},
        {"\xC3\xA9lan", "\xC3\xA9lan"},
        {"zoo/lamp", "Zoo/lamp"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Utils::FormatPath(in), out) << in;
}

TEST(UtilsFormat, BooleansAsInts) {
    EXPECT_EQ(Utils::BoolToInt(true), 1);
    EXPECT_EQ(Utils::BoolToInt(false), 0);
    // Only 1 reads as true. This is stricter than C++, where 2 and -1 would count as true too.
    for (int v : {0, 2, -1, 11}) EXPECT_FALSE(Utils::IntToBool(v)) << v;
    EXPECT_TRUE(Utils::IntToBool(1));
}

TEST(UtilsDates, StoredFormAndItsReading) {
    // The fields are given as year, month, day, but the text puts the month first and pads each
    // part to two digits.
    EXPECT_EQ(Utils::FormatDateTime({2023, 9, 8, 15, 0, 0}), "09/08/2023 15:00:00");
    EXPECT_EQ(Utils::FormatDateTime({2024, 1, 2, 3, 4, 5}), "01/02/2024 03:04:05");

    // Reading is looser than writing: single digits, a missing time or missing seconds, and spaces
    // around the text are accepted, with absent parts taken as 0. Dates that do not exist,
    // two-digit years, an hour of 24, another field order or trailing text give no value at all.
    const std::map<std::string, std::optional<DateTime>> cases = {
        {"09/08/2023 15:00:00", DateTime{2023, 9, 8, 15, 0, 0}},
        {"9/8/2023 3:07:09", DateTime{2023, 9, 8, 3, 7, 9}},
        {"12/31/2023", DateTime{2023, 12, 31, 0, 0, 0}},
        {" 02/29/2024 23:59 ", DateTime{2024, 2, 29, 23, 59, 0}},
        {"02/29/2023 10:00:00", std::nullopt},
        {"13/01/2024 00:00:00", std::nullopt},
        {"01/32/2024 00:00:00", std::nullopt},
        {"01/01/24 00:00:00", std::nullopt},
        {"01/01/2024 24:00:00", std::nullopt},
        {"01/01/2024 10:60:00", std::nullopt},
        {"2024-01-01 10:00:00", std::nullopt},
        {"01/01/2024 10:00:00 PM", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Utils::ParseDateTime(text), expected) << text;
}

TEST(UtilsDates, DayOfYearCountsLeapDays) {
    EXPECT_EQ(Utils::DayOfYear({2023, 1, 1}), 1);
    // 31 + 28 + 1 = 60, and a leap year adds one. 1900 divides by 100 but not by 400, so it has no
    // leap day; 2000 has one.
    EXPECT_EQ(Utils::DayOfYear({2023, 3, 1}), 60);
    EXPECT_EQ(Utils::DayOfYear({2024, 3, 1}), 61);
    EXPECT_EQ(Utils::DayOfYear({2024, 12, 31}), 366);
    EXPECT_EQ(Utils::DayOfYear({1900, 3, 1}), 60);
    EXPECT_EQ(Utils::DayOfYear({2000, 3, 1}), 61);
}

// The rule compares calendar days, not elapsed hours, so two minutes across midnight are enough.
// The year has to take part as well: December 31, 2023 is day 365 and the next day is day 1, which
// by day number alone would look like a clock moved back.
TEST_F(UtilsTest, DailyBonusRule) {
    struct Case {
        const char* what;
        const char* stored;  // last claim, empty for none
        // The count can override the stamp: from 14 on nothing is claimable whatever the date, and
        // at 0 the reward is open even if the stamp is from today.
        int count;
        DateTime now;
        bool claimable;
    };
    const Case cases[] = {
        {"first launch", "", 0, {2024, 6, 1, 8, 0, 0}, true},
        {"claimed earlier today", "06/01/2024 08:00:00", 1, {2024, 6, 1, 22, 0, 0}, false},
        {"claimed yesterday", "05/31/2024 22:00:00", 1, {2024, 6, 1, 8, 0, 0}, true},
        {"23:59 then 00:01", "03/05/2024 23:59:00", 1, {2024, 3, 6, 0, 1, 0}, true},
        {"new year's eve then new year's day", "12/31/2023 23:59:59", 1, {2024, 1, 1, 0, 0, 1}, true},
        {"day of year passed in a leap year", "02/29/2024 12:00:00", 3, {2024, 3, 1, 0, 0, 0}, true},
        {"a year-old claim on a later day of the year", "11/20/2022 10:00:00", 5, {2023, 2, 1, 10, 0, 0}, true},
        {"clock moved back within the year", "06/10/2024 10:00:00", 3, {2024, 6, 1, 10, 0, 0}, false},
        {"clock moved back into an earlier year", "06/10/2026 10:00:00", 3, {2025, 12, 1, 10, 0, 0}, false},
        {"stamped today but nothing claimed yet", "06/01/2024 07:00:00", 0, {2024, 6, 1, 9, 0, 0}, true},
        {"no stamp but claims counted", "", 2, {2024, 6, 1, 9, 0, 0}, false},
        {"thirteen claims", "05/31/2024 10:00:00", 13, {2024, 6, 1, 9, 0, 0}, true},
        {"fourteen claims", "05/31/2024 10:00:00", 14, {2024, 6, 1, 9, 0, 0}, false},
        {"fourteen claims, last year", "12/31/2020 10:00:00", 14, {2024, 6, 1, 9, 0, 0}, false},
        {"fourteen claims, none stamped", "", 14, {2024, 6, 1, 9, 0, 0}, false},
        {"more than fourteen", "", 20, {2024, 6, 1, 9, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // Wipes the stamp and count of the case before, since all cases share one store.
        store_.DeleteAll();
        // For an empty entry the key is left unwritten, which is the state of a new player.
        if (*c.stored) UserData::TimeDailyReward(c.stored);
        UserData::DailyRewardCount(c.count);
        At(c.now);
        EXPECT_EQ(Utils::CheckValidDailyBonus(), c.claimable) << c.what;
    }
}

TEST_F(UtilsTest, AnUnreadableClaimTimeOffersTheRewardAndSaysSo) {
    UserData::TimeDailyReward("31.12.2023 10:00");
    // A count of 4 rules out the other reason for an open reward, namely that nothing has been
    // claimed yet.
    UserData::DailyRewardCount(4);
    At({2024, 6, 1, 9, 0, 0});
    eng::Log::Capture log;
    EXPECT_TRUE(Utils::CheckValidDailyBonus());
    EXPECT_TRUE(log.ContainsPart("TW Error: the last daily-reward time '31.12.2023 10:00' cannot be read"));
}

TEST_F(UtilsTest, TimeStampGatesTheNextClaimUntilTomorrow) {
    At({2023, 9, 8, 15, 0, 0});
    Utils::SetTimeStamp();
    // The stamp does not raise the count by itself. With the count left at 0 the reward would stay
    // open in spite of the stamp.
    UserData::DailyRewardCount(1);
    EXPECT_EQ(store_.GetString("TimeDailyReward"), "09/08/2023 15:00:00");
    EXPECT_FALSE(Utils::CheckValidDailyBonus());
    // The last second of the same day and the first of the next pin the limit exactly at midnight.
    At({2023, 9, 8, 23, 59, 59});
    EXPECT_FALSE(Utils::CheckValidDailyBonus());
    At({2023, 9, 9, 0, 0, 0});
    EXPECT_TRUE(Utils::CheckValidDailyBonus());
}

TEST_F(UtilsTest, ShuffleOfZeroOrOneElementDrawsNothing) {
    for (std::size_t n : {0u, 1u}) {
        eng::Random::InitState(42);
        std::vector<int> list(n, 5);
        Utils::Shuffle(list);
        EXPECT_EQ(list, std::vector<int>(n, 5));
        // A second generator with the same seed shows what the next number should be. One draw
        // inside Shuffle would put the shared generator a step ahead, and the two numbers would
        // differ.
        eng::Rng untouched(42);
        EXPECT_EQ(eng::Random::Range(0, 1'000'000), untouched.Range(0, 1'000'000)) << n << " elements";
    }
}

TEST_F(UtilsTest, ShuffleKeepsTheElementsAndReachesEveryOrderEvenly) {
    eng::Random::InitState(7);
    std::map<std::vector<char>, int> seen;
    constexpr int kRounds = 6000;
    for (int i = 0; i < kRounds; ++i) {
        std::vector<char> list = {'a', 'b', 'c'};
        Utils::Shuffle(list);
        std::vector<char> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        ASSERT_EQ(sorted, (std::vector<char>{'a', 'b', 'c'}));
        ++seen[list];
    }
    // Three distinct elements have 3! = 6 orders, and each must turn up at least once.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        // Each order is expected 1000 times with 150 allowed either way. Chance alone gives a
        // spread of about 29, so the limit is wide for an even shuffle.
        EXPECT_NEAR(count, kRounds / 6, kRounds / 6 * 0.15) << std::string(order.begin(), order.end());
    }
}

TEST_F(UtilsTest, SetLayerReachesGrandchildrenOnly) {
    eng::GameObject* root = eng::GameObject::Create("Item");
    eng::GameObject* child = eng::GameObject::Create("Child", root->transform());
    eng::GameObject* sibling = eng::GameObject::Create("Sibling", root->transform());
    eng::GameObject* grandchild = eng::GameObject::Create("Grandchild", child->transform());
    eng::GameObject* greatGrandchild = eng::GameObject::Create("GreatGrandchild", grandchild->transform());
    // Given a layer of its own beforehand, so a call that went one level too deep would show.
    greatGrandchild->SetLayer(4);

    Utils::SetLayer(root->transform(), Configs::LAYER_3D_OVERLAY);
    for (eng::GameObject* go : {root, child, sibling, grandchild}) {
        EXPECT_EQ(go->layer(), Configs::LAYER_3D_OVERLAY) << go->name();
    }
    EXPECT_EQ(greatGrandchild->layer(), 4);

    eng::Log::Capture log;
    Utils::SetLayer(nullptr, Configs::LAYER_2D);
    EXPECT_TRUE(log.ContainsPart("TW Error: SetLayer was given no object"));
}

TEST_F(UtilsTest, VibrationFollowsTheSetting) {
    // The counter is process-wide, so calls made by earlier tests have to be cleared first.
    eng::Vibration::ResetCount();
    // No setting has been written yet, so this also checks that vibration is on by default.
    Utils::Vibrate();
    EXPECT_EQ(eng::Vibration::callCount(), 1);
    EXPECT_EQ(eng::Vibration::lastMilliseconds(), 100);

    UserData::IsVibrate(false);
    Utils::Vibrate();
    EXPECT_EQ(eng::Vibration::callCount(), 1);
}

TEST(UtilsLog, TestLogWritesOnlyInDebugBuilds) {
    // The build type decides which half below is compiled: with NDEBUG the call must leave no line
    // at all.
    eng::Log::Capture log;
    Log::TestLog("story 3 loaded");
#ifdef NDEBUG
    EXPECT_TRUE(log.lines().empty());
#else
    EXPECT_TRUE(log.Contains("========>TestLog: story 3 loaded"));
#endif
}

// An overlay canvas on the 540 x 960 screen with blocks on chosen layers.
class PointerOverUiTest : public ::testing::Test {
protected:
    PointerOverUiTest() {
        // An EXPECT, because the fatal ASSERT macros return from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(engine_.Service<eng::GraphicsDevice>().InitHeadless(540, 960));
        eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
        eng::GameObject* canvas = eng::GameObject::Create<eng::RectTransform>("Canvas");
        canvas->AddComponent<eng::CanvasScaler>();
        canvas->AddComponent<eng::Canvas>()->UpdateCanvas();
        canvas_ = canvas->transform();
    }

    // A 200 x 200 reference-pixel block centred at `pos` (reference pixels from the centre).
    void Block(const std::string& name, eng::Vector2 pos, int layer) {
        // Created with a RectTransform, so the cast below finds one.
        eng::GameObject* go = eng::GameObject::Create<eng::RectTransform>(name, canvas_);
        go->SetLayer(layer);
        auto* rt = dynamic_cast<eng::RectTransform*>(go->transform());
        rt->SetSizeDelta({200, 200});
        rt->SetAnchoredPosition(pos);
        go->AddComponent<eng::Image>();
    }

    bool OverUiAt(eng::Vector2 screen) {
        // The event is only queued for the engine; the frame has to run before IsOverUI can see
        // the new position.
        engine_.Service<eng::InputSystem>().InjectPointer(eng::PointerEvent{eng::PointerEvent::Move, screen});
        engine_.Frame();
        return Utils::IsOverUI();
    }

    eng::Engine engine_;
    eng::Transform* canvas_ = nullptr;
};

TEST_F(PointerOverUiTest, OnlyTheInterfaceLayersBlockTheScene) {
    Block("Panel", {-300, 600}, Configs::LAYER_UI);
    Block("Overlay", {300, 600}, Configs::LAYER_UI_OVERLAY);
    Block("WorldLabel", {-300, -600}, 0);
    Block("ModelTag", {300, -600}, Configs::LAYER_MODEL);
    Block("Cover", {0, 0}, 0);
    Block("UnderCover", {0, 0}, Configs::LAYER_UI);
    // Index 5 is the sixth block made above, "UnderCover"; adding a block before it would shift
    // the number. "Cover" lies on top and is not on an interface layer, so the centre case passes
    // only if hits below the topmost one are looked at too.
    canvas_->GetChild(5)->SetAsFirstSibling();  // drawn first, so under "Cover"

    // Screen pixels: the centre (270, 480) plus half the reference offset.
    struct Case {
        const char* what;
        eng::Vector2 screen;
        bool over;
    };
    // "Panel" sits at (-300, 600) in reference pixels, so its screen centre is (270 - 150, 480 +
    // 300) = (120, 780). Blocks are 100 screen pixels wide, so (270, 700) falls outside "Panel",
    // "Overlay" and "Cover".
    const Case cases[] = {
        {"interface layer", {120, 780}, true}, {"overlay layer", {420, 780}, true},
        {"default layer", {120, 180}, false},  {"model layer", {420, 180}, false},
        {"nothing there", {270, 700}, false},  {"an interface block under another", {270, 480}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(OverUiAt(c.screen), c.over) << c.what;
}

TEST(PointerOverUiAlone, NoEventSystemMeansNoInterface) {
    // A bare engine with no event system in the scene: the question must get an answer of false,
    // not a crash.
    eng::Engine engine;
    EXPECT_FALSE(Utils::IsOverUI());
}

}  // namespace
