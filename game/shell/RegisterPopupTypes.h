#pragma once

// The popup and screen bases and the settings, rating and connection views: Popup, Scene,
// SettingView, SettingButton, RateView, ConnectionView, RewardView, UnlockView, StoryComplete;
// also points the wardrobe's unlock request at the unlock view.
void RegisterPopupTypes();
