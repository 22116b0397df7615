// The Halloween event story played like a player on the shipped content: the free first play, back
// home, the paid replay through a rewarded advertisement, its diary and the return to the regular
// story; and an event story that cannot be loaded.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/UserData.h"
#include "game/shell/UIManager.h"
#include "game/story/DiaryController.h"
#include "game/story/DiaryPage.h"
#include "game/story/FillText.h"
#include "game/story/GameController.h"
#include "game/story/StoryData.h"
#include "sdk/services/AdNetwork.h"
#include "tests/game/story/StoryPlayer.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using json = nlohmann::ordered_json;

// A returning player at level 5 (story 4) who was already asked for a rating.
const std::map<std::string, GameHarness::PrefValue> kProfile = {{"CurrentLevel", 5}, {"IsRated", 1}};

bool Shown(const eng::GameObject* go) { return go && go->activeInHierarchy(); }

class EventStoryTest : public ::testing::Test, protected StoryPlayer {
protected:
    explicit EventStoryTest(GameHarness::Options options = {}) : StoryPlayer(std::move(options)) {}

    eng::GameObject* EventButton() const { return Ui()->BtnHalloween() ? Ui()->BtnHalloween()->gameObject() : nullptr; }
    bool InEventStory() const {
        const GameController* game = Game();
        return game->IsHalloweenStory && game->CurrentStory() &&
               game->CurrentStory() == game->CurrentStoryHalloween() && game->FashionBook()->Interactable();
    }
};

TEST_F(EventStoryTest, FreePlayHomePaidReplayDiaryAndBackToTheRegularStory) {
    Boot(kProfile);
    ASSERT_TRUE(UntilHome());
    eng::Log::Capture log;
    GameController* game = Game();
    UIManager* ui = Ui();
    TallowindSDK::services::AdNetwork* ads = h_.ads();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(Shown(EventButton())) << "the published switch shows the event story";
    EXPECT_FALSE(UserData::IsFirstPlayHalloween());
    EXPECT_FALSE(Shown(ui->AdsHalloween()));

    // The first play is free: no advertisement, straight into the event story's wardrobe.
    ASSERT_TRUE(Click(EventButton()));
    EXPECT_TRUE(UserData::IsFirstPlayHalloween());
    EXPECT_TRUE(ui->AdsHalloween()->activeSelf()) << "the next play costs an advertisement";
    ASSERT_TRUE(Until([&] { return InEventStory(); }, 15));
    EXPECT_FALSE(ads->IsFullScreenShowing());
    EXPECT_EQ(game->CurrentStory()->GetTextGoal(), "Dress up for the Halloween party!");

    // Back home through the event's own back control.
    ASSERT_TRUE(h_.Command("click type:UIManager._btnBackEvent").value("ok", false));
    ASSERT_TRUE(UntilHome());
    EXPECT_FALSE(game->IsHalloweenStory);
    EXPECT_EQ(UserData::CurrentLevel(), 5);
    ASSERT_NE(game->CurrentStory(), nullptr);
    EXPECT_NE(game->CurrentStory(), game->CurrentStoryHalloween()) << "the diary shows the level's story again";
    EXPECT_TRUE(Shown(ui->BtnDailyReward())) << "the daily gift is back on the home screen";
    EXPECT_TRUE(Shown(ui->BtnCollection()->gameObject())) << "the collection is back on the home screen";

    // The replay: the local network's rewarded advertisement, paid only once its countdown ran out.
    ASSERT_TRUE(Shown(EventButton()));
    ASSERT_TRUE(Click(EventButton()));
    ASSERT_TRUE(Until([&] { return ads->IsFullScreenShowing(); }, 10)) << "the replay asks for an advertisement";
    const double countdown = ads->RewardedSecondsLeft();
    ASSERT_GT(countdown, 0.5);
    h_.Step(countdown / 2);
    EXPECT_FALSE(game->IsHalloweenStory) << "nothing is given before the countdown ends";
    ASSERT_TRUE(h_.WatchFullScreenAd(true, 5));
    ASSERT_TRUE(Until([&] { return InEventStory(); }, 15));

    // The rest of the event story as a player plays it: dressing, makeup, the stage, the event
    // diary's page, the reward, and back to the main diary.
    const json answer = h_.Command("autoplay event");
    ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
    EXPECT_EQ(answer["problems"], json::array());
    DiaryPage* page = game->DiaryNoel()->Page(1);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->AllDiaryText().empty());
    for (const auto& line : page->AllDiaryText()) {
        ASSERT_NE(line.get(), nullptr);
        EXPECT_EQ(line->CurrentCharIndex(), line->LastCharIndex()) << "the event diary's narration is written";
    }
    EXPECT_FALSE(game->IsHalloweenStory);
    EXPECT_EQ(UserData::CurrentLevel(), 5) << "the event story is no level";
    ASSERT_NE(game->CurrentStory(), nullptr);
    EXPECT_TRUE(game->CurrentStory()->gameObject()->name().starts_with("Story4"));
    EXPECT_TRUE(Shown(game->DiaryBook()->gameObject()));
    EXPECT_TRUE(Shown(ui->BtnNextStory()->gameObject()));
    EXPECT_TRUE(Shown(ui->BtnDailyReward())) << "the daily gift is back after the event story";
    EXPECT_TRUE(Shown(ui->BtnCollection()->gameObject())) << "the collection is back after the event story";

    // What the event store holds of it.
    EXPECT_EQ(EventCount("Finish_story_Halloween"), 1);
    EXPECT_EQ(EventCount("start_level_5"), 2);
    int rewarded = 0;
    const json events = h_.Command("events");
    for (const auto& e : events["events"])
        rewarded += e.value("name", "") == "ad_impression" && e.dump().find("REWARDED") != std::string::npos;
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(Problems(log), std::vector<std::string>{});
}

// An event story that is missing or cannot be read: the tap keeps the free play, says why, hides
// the button and plays the level's regular story instead.
TEST(EventStoryBadContentTest, AnEventStoryThatCannotBeLoadedKeepsTheFreePlay) {
    struct Case {
        const char* name;
        const char* text;  // the event story's file; none: missing
    };
    const Case cases[] = {{"missing", nullptr}, {"broken", "{\"name\": \"Story01\", \"components\": ["}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wt_test::TempFolder root = testsupport::LinkedContentCopy({"StoryHalloween/Story01.json"});
        if (c.text) std::ofstream(root / "StoryHalloween/Story01.json") << c.text;
        {
            GameHarness::Options o;
            o.contentDir = root.path().string();
            StoryPlayer p(o);
            p.Boot(kProfile);
            ASSERT_TRUE(p.UntilHome());
            eng::Log::Capture log;
            eng::GameObject* button = p.Ui()->BtnHalloween()->gameObject();
            ASSERT_TRUE(Shown(button));
            ASSERT_TRUE(p.Click(button));
            EXPECT_FALSE(UserData::IsFirstPlayHalloween()) << "the free play is not spent";
            EXPECT_FALSE(p.Ui()->AdsHalloween()->activeSelf());
            EXPECT_FALSE(Shown(button));
            EXPECT_TRUE(log.Contains("First Log Halloween"));
            EXPECT_TRUE(log.ContainsPart("StoryHalloween/Story01"));
            ASSERT_TRUE(p.Until([&] { return p.Game()->FashionBook()->Interactable(); }, 15))
                << "the regular story is played instead";
            EXPECT_FALSE(p.Game()->IsHalloweenStory);
            ASSERT_NE(p.Game()->CurrentStory(), nullptr);
            EXPECT_TRUE(p.Game()->CurrentStory()->gameObject()->name().starts_with("Story4"));
            EXPECT_EQ(p.h_.prefs().GetInt("isfirstplayHalloween", 0), 0);
        }
    }
}

}  // namespace
