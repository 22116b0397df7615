#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace TallowindSDK {

// What the kit asks of the game. The kit cannot include game headers, so the game binds these at
// boot (game/core/KitHooks). Call them through the static operations below: a hook left unbound
// answers with a safe default and says so in the log once per binding.
struct GameHooks {
    // The full-screen cover: fade in (isEnable) or out over `time` seconds, then callBack.
    // Unbound: nothing covers the screen and callBack runs at once.
    std::function<void(bool isEnable, std::function<void()> callBack, float time)> showSplash;
    // The cover is up or fading in. Unbound: false.
    std::function<bool()> isShowSplash;
    // A floating message. Unbound: written to the log only.
    std::function<void(const std::string& message)> showToast;
    // Re-place the ad-break frame after the medium rectangle was shown. Unbound: nothing.
    std::function<void()> checkPosAdsBreak;
    // The loading screen is up and loading is not yet over. Unbound: false.
    std::function<bool()> isLoading;
    // Seconds of the ad break before an interstitial. Unbound: 3.
    std::function<float()> timeCountDownBreak;

    static constexpr float DEFAULT_TIME_COUNTDOWN_BREAK = 3.0f;

    // Replaces every hook (missing ones fall back to their defaults again).
    static void Bind(GameHooks hooks);
    static void Unbind();
    static const GameHooks& Bound();

    static void ShowSplash(bool isEnable, std::function<void()> callBack, float time);
    static bool IsShowSplash();
    static void ShowToast(std::string_view message);
    static void CheckPosAdsBreak();
    static bool IsLoading();
    static float TimeCountDownBreak();
};

}  // namespace TallowindSDK
