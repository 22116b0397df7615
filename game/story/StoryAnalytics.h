#pragma once

// The analytics story mode sends: a story started, a level won. The rating prompt comes up with
// a story start once the remote values allow it.
namespace story_analytics {

void LogStartLevelEvent();
// `level` is the level before it advances.
void LogWinLevelEvent(int level, bool isHalloweenStory);

}  // namespace story_analytics
