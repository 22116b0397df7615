// The dressing goal's tag on the real home screen: it shows the story's goal when the book comes up,
// follows a language change while shown and catches up with one made while it was hidden.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/localization/Localization.h"
#include "game/localization/TagController.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"
#include "game/story/StoryData.h"
#include "tests/game/story/StoryPlayer.h"

namespace {

class GoalTagTest : public ::testing::Test, protected StoryPlayer {};

TEST_F(GoalTagTest, TheTagShowsTheStorysGoalInTheCurrentLanguage) {
    Boot({{"CurrentLevel", 5}, {"IsRated", 1}, {"checkLanguage", 1}, {"languageId", 0}});
    ASSERT_TRUE(UntilHome());
    EnterStory();
    std::vector<TagController*> tags = eng::FindObjectsOfType<TagController>(true);
    ASSERT_EQ(tags.size(), 1u);
    TagController* tag = tags.front();
    ASSERT_TRUE(Until([tag] { return tag->gameObject()->activeInHierarchy(); }, 5)) << "the book shows the goal";
    const StoryData* story = Game()->CurrentStory();
    ASSERT_NE(story, nullptr);
    ASSERT_NE(tag->NameTag(), nullptr);
    EXPECT_EQ(tag->NameTag()->text(), story->GetTextGoal());
    EXPECT_EQ(tag->NameTag()->text(), story->TextGoalData().at(0));

    Localization* localization = Localization::Instance();
    ASSERT_NE(localization, nullptr);
    localization->ChangeLanguage(2);
    EXPECT_EQ(tag->NameTag()->text(), story->TextGoalData().at(2)) << "re-labelled on the change";

    Ui()->SetActiveTag(false);
    localization->ChangeLanguage(3);
    tag->NameTag()->SetText("");  // what it showed while hidden does not matter
    Ui()->SetActiveTag(true);
    EXPECT_EQ(tag->NameTag()->text(), story->TextGoalData().at(3)) << "re-labelled when shown";
}

}  // namespace
