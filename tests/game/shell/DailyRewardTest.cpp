/*
 * Plays the daily reward calendar in the main scene under a clock that the tests set by hand. A
 * test writes a profile of last claim, gifts taken and coins, sets the date, opens the calendar
 * and taps its buttons, then reads back the preferences, the button states and the logged events.
 * The profile and the date must be in place before the opening, because the calendar chooses its
 * buttons then. Free claims and gifts earned by a rewarded advertisement share one count and one
 * time stamp, so either kind affects when the next free gift is due.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/RegisterBootTypes.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/localization/Localization.h"
#include "game/shell/DailyRewardSO.h"
#include "game/shell/DailyRewardView.h"
#include "game/shell/ItemDailyReward.h"
#include "game/shell/UIManager.h"
#include "sdk/KitStartup.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/Mediation/Rewarded.h"
#include "tests/support/GameHarness.h"

#include <string>
#include <vector>

namespace {

using State = Configs::DAILY_BONUS_STATE;
using Date = Utils::DateTime;

// The main scene on the fixed clock, with the local calendar under the test's control; the
// calendar is opened through the home screen's launcher and played by tapping its buttons.
class DailyRewardTest : public ::testing::Test {
protected:
    // The clock is installed before the first frames so that the scene starts on the test's date.
    // It reads now_ on each call, so assigning now_ is enough to move the calendar.
    void SetUp() override {
        RegisterBootTypes();
        Utils::SetClock([this] { return now_; });
        harness_.Frames(2);
        ui_ = UIManager::Instance();
        ASSERT_NE(ui_, nullptr);
    }
    // The installed clock refers to this fixture, so it has to be removed before the fixture is
    // gone.
    void TearDown() override { Utils::SetClock(nullptr); }

    // Static because it supplies the initial value of a member. The short latencies and the
    // one-second countdown keep the advertisement waits brief.
    static GameHarness::Options MainScene() {
        GameHarness::Options o;
        o.scene = "Main";
        o.adsJson = R"({"latencyMs": 50, "initLatencyMs": 20, "rewardedCountdownS": 1})";
        return o;
    }
    // Steps until a rewarded advertisement is loaded.
    bool RewardedReady() {
        // The rewarded advertisement may not exist yet while the network starts, so it is checked
        // for null at each poll. The wait gives up after ten seconds and returns false.
        auto* mediation = TallowindSDK::MediationManager::Instance();
        return mediation &&
               harness_.StepUntil([&] { return mediation->RewardAd() && mediation->RewardAd()->IsReady(); }, 10);
    }

    // A profile as the test says, and a calendar built anew on the next opening.
    void Profile(const std::string& lastClaim, int count, int coins = 0) {
        if (DailyRewardView* old = ui_->DailyRewardView()) {
            eng::Destroy(old->gameObject());
            harness_.Frames(1);
        }
        // The time is written month first, as in 03/10/2026 23:59:00, and an empty one stands for
        // no claim so far. The count is the number of gifts taken, which also makes it the index
        // of the next gift: a count of 3 puts day 4 next.
        UserData::TimeDailyReward(lastClaim);
        UserData::DailyRewardCount(count);
        UserData::Coin(coins);
    }
    // Reopening gives back the same view until Profile destroys it, so pointers to it and its days
    // hold over a close but not over a new profile.
    DailyRewardView* Open() {
        ui_->ShowDailyRewardView();
        harness_.Step(0.5);  // past the 0.4 s show
        DailyRewardView* view = ui_->DailyRewardView();
        EXPECT_NE(view, nullptr);
        return view;
    }
    // The scene path of a child of the calendar's panel, as the driver names objects.
    std::string PanelPath(const std::string& child) {
        DailyRewardView* view = ui_->DailyRewardView();
        if (!view) return child;
        std::string path = view->gameObject()->name();
        for (eng::Transform* t = view->transform()->parent(); t; t = t->parent()) {
            path = t->gameObject()->name() + "/" + path;
        }
        return path + "/Panel/" + child;
    }
    bool Tap(const std::string& child) { return harness_.TapObject(PanelPath(child)); }
    // Closes through the button as a player would, so it cannot be used while a claim is running,
    // when that button is hidden.
    void CloseAndWait() {
        EXPECT_TRUE(Tap("BtnClose"));
        harness_.Step(0.5);
    }
    bool Shown(const std::string& child) {
        eng::GameObject* go = harness_.Find(PanelPath(child));
        return go && go->activeInHierarchy();
    }
    int EventCount(const std::string& name) {
        int n = 0;
        for (const auto& e : TallowindSDK::KitStartup::EventsJson()) n += e.value("name", "") == name;
        return n;
    }
    // Taps Claim and waits until the calendar has closed itself.
    void Claim() {
        // A failed ASSERT here leaves this helper but not the test that called it. Two seconds
        // cover the 1.5 s the calendar waits after a claim and the time it takes to hide.
        ASSERT_TRUE(Tap("BtnClaim"));
        harness_.Step(2.0);
    }

    GameHarness harness_{MainScene()};
    UIManager* ui_ = nullptr;
    Date now_{2026, 3, 10, 9, 0, 0};
};

TEST_F(DailyRewardTest, TodaysGiftFollowsTheCalendarDayWhateverTheHour) {
    struct Case {
        const char* what;
        std::string lastClaim;
        int count;
        Date now;
        bool claimable;
    };
    // What counts is the calendar date, not the time that has passed. Two minutes across midnight
    // open the next gift, while 23 hours and 58 minutes within one day do not. A last claim dated
    // after today is refused too, so setting the clock back gains nothing.
    const Case cases[] = {
        {"first launch", "", 0, {2026, 3, 10, 9, 0, 0}, true},
        {"23:59 then 00:01", "03/10/2026 23:59:00", 1, {2026, 3, 11, 0, 1, 0}, true},
        {"later the same day", "03/10/2026 00:01:00", 1, {2026, 3, 10, 23, 59, 0}, false},
        {"31 December then 1 January", "12/31/2025 23:30:00", 5, {2026, 1, 1, 0, 0, 30}, true},
        {"clock set back a day", "06/10/2026 10:00:00", 2, {2026, 6, 9, 10, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from 10 coins tells a gift that is added from one that overwrites the balance.
        Profile(c.lastClaim, c.count, 10);
        now_ = c.now;
        DailyRewardView* view = Open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Shown("BtnClaim"), c.claimable);
        EXPECT_EQ(Shown("BtnSkip"), !c.claimable);
        EXPECT_EQ(Shown("ComeBack"), !c.claimable);
        EXPECT_FALSE(Shown("AllReceived"));
        ASSERT_EQ(view->ListItem().size(), 14u);
        for (int i = 0; i < 14; ++i) {
            // With a count of 5, indexes 0 to 4 are claimed, 5 is available and 6 to 13 are not.
            // The next gift is marked available even when today's claim is used up; the buttons,
            // not this state, tell whether it can be taken.
            const State expected = i < c.count ? State::CLAIMED : i == c.count ? State::AVAILABLE : State::UNAVAILABLE;
            EXPECT_EQ(view->ListItem()[i]->State(), expected) << "day " << i + 1;
        }
        ASSERT_EQ(view->UpcomingItem(), view->ListItem()[c.count].get());

        if (c.claimable) {
            const int value = view->ListItem()[c.count]->Data()->Value();
            Claim();
            EXPECT_EQ(UserData::DailyRewardCount(), c.count + 1);
            EXPECT_EQ(UserData::Coin(), 10 + value);
            EXPECT_EQ(UserData::TimeDailyReward(), Utils::FormatDateTime(c.now));
            // Event names count days from 1, so index 0 logs day 1. The claimable cases take
            // different days, which keeps each count at one although the log runs on through the
            // loop.
            EXPECT_EQ(EventCount("Daily_claim_day_" + std::to_string(c.count + 1)), 1);
        } else {
            // A claim that does not belong to today is refused even when asked for directly.
            view->OnClickClaim(false);
            EXPECT_EQ(UserData::DailyRewardCount(), c.count);
            CloseAndWait();
        }
        // Both branches must end with the calendar hidden and the popup flag cleared, or the next
        // case could not open it.
        EXPECT_FALSE(view->gameObject()->activeSelf());
        EXPECT_FALSE(ui_->IsShowPopup);
    }
}

TEST_F(DailyRewardTest, AClaimPaysClosesTheCalendarAndTheNextDayOpensTheNextGift) {
    Profile("", 0, 0);
    DailyRewardView* view = Open();
    ASSERT_NE(view, nullptr);
    ItemDailyReward* day1 = view->ListItem()[0].get();
    eng::Text* caption = harness_.Find(PanelPath("Scroll/Viewport/Content/Day1/Title"))->GetComponent<eng::Text>();
    EXPECT_EQ(caption->text(), "Day 1");
    // The caption has to change on the open calendar at once, without a reopening or a frame.
    Localization::Instance()->ChangeLanguage(1);
    EXPECT_EQ(caption->text(), "Ngày 1");
    Localization::Instance()->ChangeLanguage(0);

    ASSERT_TRUE(Tap("BtnClaim"));
    // No time has been stepped since the tap, so the state and the coins are settled in the tap
    // itself and the flying coins are just for show. The first gift is worth 50.
    EXPECT_EQ(day1->State(), State::CLAIMED);
    EXPECT_TRUE(view->IsClaiming());
    EXPECT_FALSE(Shown("BtnClose"));
    EXPECT_FALSE(Shown("BtnClaim"));
    EXPECT_FALSE(Shown("BtnSkip"));
    EXPECT_EQ(UserData::Coin(), 50);
    // Ten coins fly from the tile to the coin counter and are gone once they land.
    eng::GameObject* slot = view->EffectSlot()->gameObject();
    EXPECT_EQ(slot->transform()->childCount(), ItemDailyReward::COIN_COPIES);
    harness_.Step(1.0);
    EXPECT_TRUE(view->gameObject()->activeSelf());  // the calendar waits 1.5 s before it closes
    view->OnClickHide(false);                       // and takes no close meanwhile
    harness_.Step(1.0);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_EQ(slot->transform()->childCount(), 0);

    // Reopened the same day: the second gift waits for tomorrow or an advertisement.
    now_ = {2026, 3, 10, 23, 59, 0};
    Open();
    EXPECT_FALSE(Shown("BtnClaim"));
    EXPECT_TRUE(Shown("BtnSkip"));
    EXPECT_TRUE(Shown("ComeBack"));
    EXPECT_EQ(view->ListItem()[1]->State(), State::AVAILABLE);
    CloseAndWait();

    // Two minutes after the last opening, but on the next date. The second gift is worth 80, which
    // makes 130 coins in all.
    now_ = {2026, 3, 11, 0, 1, 0};
    Open();
    EXPECT_TRUE(Shown("BtnClaim"));
    Claim();
    EXPECT_EQ(UserData::DailyRewardCount(), 2);
    EXPECT_EQ(UserData::Coin(), 50 + 80);
}

TEST_F(DailyRewardTest, ASpecialGiftUnlocksItsCollectionAndTheFourteenthEndsTheRow) {
    // Three gifts taken and the last one yesterday, so index 3, the fourth day, is claimable. It
    // is a special gift: it sets a collection's key and adds no coins.
    Profile("03/09/2026 12:00:00", 3, 0);
    DailyRewardView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->ListItem()[3]->Data()->IsSpecial());
    EXPECT_EQ(eng::Prefs::GetInt("CollectionData0", 0), 0);
    Claim();
    EXPECT_EQ(eng::Prefs::GetInt("CollectionData0", 0), 1);
    EXPECT_TRUE(UserData::CheckUniqueKey("IsReceivedFirstReward"));
    EXPECT_TRUE(UserData::IsNotifyNewCollection());
    EXPECT_EQ(UserData::Coin(), 0);

    // Profile destroys the calendar, so the view has to be fetched again. Thirteen gifts taken
    // leave the fourteenth and last one claimable.
    Profile("03/09/2026 12:00:00", 13, 0);
    view = Open();
    Claim();
    EXPECT_EQ(UserData::DailyRewardCount(), 14);
    EXPECT_EQ(eng::Prefs::GetInt("CollectionData3", 0), 1);

    // Ten days on, the date alone would allow a claim, so the hidden buttons can be put down to
    // the finished row.
    now_ = {2026, 3, 20, 9, 0, 0};
    Open();
    EXPECT_TRUE(Shown("AllReceived"));
    EXPECT_FALSE(Shown("BtnClaim"));
    EXPECT_FALSE(Shown("BtnSkip"));
    EXPECT_FALSE(Shown("ComeBack"));
    EXPECT_EQ(view->UpcomingItem(), nullptr);
    for (const auto& day : view->ListItem()) EXPECT_EQ(day->State(), State::CLAIMED);
    // Called directly because the button is hidden. With no gift left it must leave the count at
    // 14.
    view->OnClickSkip();
    EXPECT_EQ(UserData::DailyRewardCount(), 14);

    // A calendar built on a finished row shows the same.
    Profile("03/09/2026 12:00:00", 14, 0);
    view = Open();
    EXPECT_TRUE(Shown("AllReceived"));
    EXPECT_FALSE(Shown("BtnClaim"));
    EXPECT_FALSE(Shown("BtnSkip"));
    EXPECT_EQ(view->UpcomingItem(), nullptr);
}

TEST_F(DailyRewardTest, AnAdvertisementWatchedToItsEndTakesTheNextGiftOnAClaimDay) {
    Profile("", 0, 0);
    Open();
    Claim();
    ASSERT_EQ(UserData::DailyRewardCount(), 1);

    // Later on the day of the free claim, so the second gift can be had just through an
    // advertisement.
    now_ = {2026, 3, 10, 15, 30, 0};
    Open();
    ASSERT_TRUE(RewardedReady());
    ASSERT_TRUE(Tap("BtnSkip"));
    ASSERT_TRUE(harness_.WatchFullScreenAd(true, 10));
    harness_.Step(2.0);
    EXPECT_EQ(UserData::DailyRewardCount(), 2);
    EXPECT_EQ(UserData::Coin(), 50 + 80);
    // A gift earned by an advertisement stamps the time like a free claim, but is logged under a
    // different event name, so the two can be told apart in the log.
    EXPECT_EQ(UserData::TimeDailyReward(), Utils::FormatDateTime(now_));
    EXPECT_EQ(EventCount("Daily_reward_day_2"), 1);
    EXPECT_EQ(EventCount("Daily_claim_day_2"), 0);

    // The gift after it waits for the next calendar day, or another advertisement; one closed
    // before its countdown ends gives nothing.
    Open();
    EXPECT_FALSE(Shown("BtnClaim"));
    EXPECT_TRUE(Shown("BtnSkip"));
    ASSERT_TRUE(RewardedReady());
    ASSERT_TRUE(Tap("BtnSkip"));
    // Closing the advertisement early leaves the count at 2 and the skip button in place, so the
    // player can try again.
    ASSERT_TRUE(harness_.WatchFullScreenAd(false, 10));
    harness_.Step(2.0);
    EXPECT_EQ(UserData::DailyRewardCount(), 2);
    EXPECT_TRUE(Shown("BtnSkip"));
    CloseAndWait();

    now_ = {2026, 3, 11, 8, 0, 0};
    Open();
    EXPECT_TRUE(Shown("BtnClaim"));
    Claim();
    EXPECT_EQ(UserData::DailyRewardCount(), 3);
}

}  // namespace
