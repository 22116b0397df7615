/*
 * Sends the tracking events for a story level's start and win, and keeps the counters behind them
 * in UserData. Some events are repeated on later calls, while others are marked with a unique key
 * and skipped once that key is set. The start call also tracks runs of consecutive stories and may
 * bring up the rating view.
 */
#include "game/story/StoryAnalytics.h"

#include "game/core/Configs.h"
#include "game/core/UserData.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Data.h"

#include <fmt/format.h>

using TallowindSDK::SDKManager;
using TallowindSDK::TW_Data;

namespace story_analytics {

void LogStartLevelEvent() {
    const int n = UserData::CurrentLevel();
    if (n <= GameController::TRACKED_MAX_LEVEL)
        SDKManager::AddTrackingEvent(fmt::format(GameController::EVENT_START_LEVEL, n));
    const std::string startStory = fmt::format(GameController::EVENT_START_STORY, n);
    if (!UserData::CheckUniqueKey(startStory)) {
        SDKManager::AddTrackingEvent(startStory);
        UserData::SetUniqueKey(startStory);
    }
    // The last scene has to be read before it is overwritten further down. A start after another
    // scene sets the run to 1; two more story starts in a row make it 3, which passes the `> 2`
    // test below.
    if (UserData::LastScene() == GameController::SCENE_STORY) {
        UserData::StoryConsecutive(UserData::Added(UserData::StoryConsecutive(), 1, "story run"));
    } else {
        UserData::BattleConsecutive(1);
        UserData::StoryConsecutive(1);
    }
    if (UserData::StoryConsecutive() > 2 && !UserData::CheckUniqueKey(GameController::EVENT_FAVOR_STORY)) {
        SDKManager::AddTrackingEvent(GameController::EVENT_FAVOR_STORY);
        UserData::SetUniqueKey(GameController::EVENT_FAVOR_STORY);
    }
    UserData::LastScene(GameController::SCENE_STORY);
    // The level must lie beyond the remote value: with 3, level 4 is the first to qualify. The key
    // is set as the prompt comes up, so later starts skip it.
    if (TW_Data::GetBoolData(GameController::RATING_POPUP) && !UserData::CheckUniqueKey(Configs::IS_RATED) &&
        UserData::CurrentLevel() > TW_Data::GetIntData(GameController::RATING_LOCATION)) {
        UserData::SetUniqueKey(Configs::IS_RATED);
        if (UIManager* ui = UIManager::Instance()) ui->ShowRateView();
    }
}

void LogWinLevelEvent(int level, bool isHalloweenStory) {
    // Low levels send both an attribution and a tracking event, middle levels just the tracking
    // one, and levels above TRACKED_MAX_LEVEL neither.
    if (level <= GameController::ATTRIBUTION_MAX_LEVEL) {
        SDKManager::PushAFEvent(fmt::format(GameController::EVENT_COMPLETED_LEVEL, level));
        SDKManager::AddTrackingEvent(fmt::format(GameController::EVENT_WIN_LEVEL, level));
    } else if (level <= GameController::TRACKED_MAX_LEVEL) {
        SDKManager::AddTrackingEvent(fmt::format(GameController::EVENT_WIN_LEVEL, level));
    }
    if (isHalloweenStory) {
        SDKManager::AddTrackingEvent(GameController::EVENT_FINISH_HALLOWEEN);
        // Leaves before the finish key, so winning the event story does not use up the finish
        // event of the numbered level.
        return;
    }
    const std::string finish = fmt::format(GameController::EVENT_FINISH_STORY, level);
    if (!UserData::CheckUniqueKey(finish)) {
        SDKManager::AddTrackingEvent(finish);
        UserData::SetUniqueKey(finish);
    }
}

}  // namespace story_analytics
