/*
 * Presses escape three times in a running doll house and checks that each press leaves one layer:
 * the settings popup, then the open room, then the house. The fixture starts the game and attaches
 * BackKey, and time is stepped after each press so the transition can finish before the next.
 */
#include "game/shell/BackKey.h"
#include "game/shell/SettingView.h"
#include "tests/game/dollhouse/DollHouseFixture.h"

namespace {

using namespace housetest;

class DollHouseBackKeyTest : public MainHouseFixture {
protected:
    void SetUp() override {
        Start({{"CurrentLevel", 2}, {"index_unlock", 2}});
        eng::GameObject::Create("BackKey")->AddComponent<BackKey>();
    }
    // An answer without an "ok" field counts as a failure.
    bool Escape() { return harness_.Command("key escape").value("ok", false); }
};

// Back in an open room zooms out as "done" does; back in the house view goes home as the back
// control does; a popup over the house closes first.
TEST_F(DollHouseBackKeyTest, BackLeavesTheRoomThenTheHouse) {
    ASSERT_TRUE(player_.Enter());
    ASSERT_TRUE(player_.OpenRoom(1));
    player_.Ui()->ShowSettingView();
    // The popup has to accept clicks before the key is pressed.
    ASSERT_TRUE(harness_.StepUntil([&] { return player_.Ui()->SettingView()->IsAllowClick(); }, 2));
    ASSERT_TRUE(Escape());
    harness_.Step(0.5);
    EXPECT_FALSE(player_.Ui()->SettingView()->gameObject()->activeSelf());
    EXPECT_EQ(player_.House()->RoomSelected(), player_.Room(1)) << "the popup went first";

    ASSERT_TRUE(Escape());
    harness_.Step(0.3);
    // Leaving a room may or may not bring up a full-screen ad; one that appears has to be finished
    // before the checks below.
    if (harness_.ads() && harness_.ads()->IsFullScreenShowing()) {
        ASSERT_TRUE(harness_.WatchFullScreenAd(false, 10));
    }
    harness_.Step(1.0);
    EXPECT_EQ(player_.House()->RoomSelected(), nullptr);
    EXPECT_TRUE(player_.House()->isClickRoom);
    EXPECT_TRUE(boot_->IsShowDollHouse) << "still in the house";

    ASSERT_TRUE(Escape());
    harness_.Step(1.2);
    EXPECT_FALSE(boot_->IsShowDollHouse);
    EXPECT_TRUE(Shown(player_.Ui()->BtnNextStory()->gameObject()));
    EXPECT_FALSE(Shown(player_.Ui()->BtnBack()->gameObject()));
}

}  // namespace
