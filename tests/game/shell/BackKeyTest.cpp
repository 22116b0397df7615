#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/UserData.h"
#include "game/dressup/MakeupKit.h"
#include "game/shell/LeaveStoryView.h"
#include "game/shell/RateView.h"
#include "game/shell/SettingView.h"
#include "game/shell/StoryComplete.h"
#include "game/story/StoryData.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

namespace {

// Escape on the shipped game, the way the phone's back button reaches it.
class BackKeyTest : public ::testing::Test, protected StoryPlayer {
protected:
    bool Escape() { return h_.Command("key escape").value("ok", false); }
    LeaveStoryView* Question() const { return Ui()->LeaveStoryView(); }
    bool Asking() const { return Question() && Question()->gameObject()->activeInHierarchy(); }
    // The question has come up (its show animation runs on unscaled time).
    bool UntilAsked() {
        return Until([this] { return Asking() && Question()->IsAllowClick(); }, 2);
    }
    bool UntilAnswered() {
        return Until([this] { return !Asking() && !Ui()->IsShowPopup; }, 2);
    }
};

TEST_F(BackKeyTest, AStoryIsLeftOnlyAfterAskingAndItsEndingIsNeverCutShort) {
    Boot({{"CurrentLevel", 2}, {"IsTutMakeup", 1}, {"Coin", 40}});
    ASSERT_TRUE(UntilHome());
    EXPECT_FALSE(h_.Command("key nosuchkey").value("ok", true));

    // The home screen has no back step: nothing happens, and the game does not quit.
    ASSERT_TRUE(Escape());
    h_.Step(0.5);
    EXPECT_FALSE(Ui()->IsShowPopup);
    EXPECT_FALSE(Ui()->IsShowSplash());
    EXPECT_TRUE(GameManager::Instance()->IsHome());
    EXPECT_FALSE(h_.engine().quitRequested());

    EnterStory();
    ItemWearable* worn = FirstItemOnPage(*Game()->FashionBook());
    WearItem(worn);
    StoryData* story = Game()->CurrentStory();
    eng::Ref<StoryData> storyRef(story);

    // Asked, and kept: back again, or "stay", closes the question and the story goes on as it was.
    for (const char* answer : {"escape", "stay"}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(Escape());
        ASSERT_TRUE(UntilAsked());
        EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "the story waits while asked";
        if (std::string(answer) == "escape")
            ASSERT_TRUE(Escape());
        else
            ASSERT_TRUE(Click(Question()->BtnClose()));
        ASSERT_TRUE(UntilAnswered());
        EXPECT_EQ(eng::Time::timeScale(), 1.0f);
        EXPECT_TRUE(storyRef) << "the same story";
        EXPECT_TRUE(worn->IsEquiped()) << "the doll keeps what it wears";
        EXPECT_FALSE(GameManager::Instance()->IsHome());
    }

    // Makeup, then the photograph: from here the ending wins the level, and back does nothing.
    ContinueFromBook();
    CloseAdIfAny(3);
    MakeupKit* kit = Game()->MakeupKit();
    ASSERT_TRUE(Until([kit] { return kit->gameObject()->activeInHierarchy() && kit->Interactable(); }, 8));
    ASSERT_TRUE(Escape());
    ASSERT_TRUE(UntilAsked()) << "asked during makeup too";
    ASSERT_TRUE(Escape());
    ASSERT_TRUE(UntilAnswered());
    eng::Button* next = nullptr;
    for (eng::Button* b : kit->gameObject()->GetComponentsInChildren<eng::Button>())
        if (b->gameObject()->name() == "BtnNext") next = b;
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(Click(next->gameObject()));
    ASSERT_TRUE(Until([this] { return Game()->PhotoStarted(); }, 3));
    ASSERT_TRUE(Escape());
    h_.Step(0.5);
    EXPECT_FALSE(Asking()) << "no question once the ending runs";
    EXPECT_TRUE(storyRef);

    // The story-complete card: back is "no thanks" once that can be tapped, so the story is paid
    // and the diary turns.
    ASSERT_TRUE(Until([this] { return Ui()->BtnSkip()->gameObject()->activeInHierarchy(); }, 10));
    ASSERT_TRUE(Click(Ui()->BtnSkip()->gameObject()));
    StoryComplete* complete = nullptr;
    ASSERT_TRUE(
        Until([&] { return (complete = Ui()->StoryComplete()) && complete->gameObject()->activeInHierarchy(); }, 10));
    ASSERT_TRUE(Escape());
    EXPECT_FALSE(complete->IsReceiving()) << "not before \"no thanks\" may be tapped";
    ASSERT_TRUE(Until([complete] { return complete->IsNothanksClickable(); }, 5));
    ASSERT_TRUE(Escape());
    EXPECT_TRUE(complete->IsReceiving());
    CloseAdIfAny(4);
    ASSERT_TRUE(UntilHome(15));
    EXPECT_EQ(UserData::CurrentLevel(), 3);
    EXPECT_EQ(UserData::Coin(), 40 + StoryComplete::NOTHANKS_VALUE);

    // Leaving: the home screen again, nothing won and nothing lost.
    EnterStory();
    eng::Ref<StoryData> third(Game()->CurrentStory());
    ASSERT_TRUE(Escape());
    ASSERT_TRUE(UntilAsked());
    ASSERT_TRUE(Click(Question()->transform()->Find("Panel/BtnLeave")->gameObject()));
    ASSERT_TRUE(UntilHome(5));
    EXPECT_FALSE(third) << "the story in progress is put away";
    EXPECT_EQ(UserData::CurrentLevel(), 3);
    EXPECT_EQ(UserData::Coin(), 40 + StoryComplete::NOTHANKS_VALUE);
}

TEST_F(BackKeyTest, BackClosesTheOpenPopupAsItsCloseControlWould) {
    Boot({{"CurrentLevel", 2}});
    ASSERT_TRUE(UntilHome());
    ASSERT_TRUE(h_.Command("click type:UIManager.btnSetting").value("ok", false));
    SettingView* settings = Ui()->SettingView();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Until([settings] { return settings->IsAllowClick(); }, 2));
    ASSERT_TRUE(Escape());
    ASSERT_TRUE(Until([settings] { return !settings->gameObject()->activeSelf(); }, 2));
    EXPECT_FALSE(Ui()->IsShowPopup);
    EXPECT_TRUE(GameManager::Instance()->IsShowMrec) << "closing called the launcher's callback";

    // Two popups: the one on top goes first.
    Ui()->ShowSettingView();
    ASSERT_TRUE(Until([settings] { return settings->IsAllowClick(); }, 2));
    Ui()->ShowRateView();
    ASSERT_TRUE(Until([this] { return Ui()->RateView()->IsAllowClick(); }, 2));
    ASSERT_TRUE(Escape());
    ASSERT_TRUE(Until([this] { return !Ui()->RateView()->gameObject()->activeSelf(); }, 2));
    EXPECT_TRUE(settings->gameObject()->activeSelf());
    EXPECT_TRUE(Ui()->IsShowPopup);
    ASSERT_TRUE(Escape());
    ASSERT_TRUE(Until([settings] { return !settings->gameObject()->activeSelf(); }, 2));
    EXPECT_FALSE(Ui()->IsShowPopup);
}

}  // namespace
