/*
 * Forwards the kit's requests to functions the game has bound, and answers for those that are
 * unbound or throw. The static operations copy their function out of one process-wide set and run
 * it through Call, which catches exceptions and falls back to a default. A missing hook is warned
 * about once per binding, whereas a failure is logged each time.
 */
#include "sdk/GameHooks.h"

#include "sdk/TW_Utils.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <exception>
#include <utility>

namespace TallowindSDK {

namespace {

// The values index kHookNames and the reported flags, so a new hook needs its name at the same
// position, and kHookCount must stay last.
enum Hook { kShowSplash, kIsShowSplash, kShowToast, kCheckPosAdsBreak, kIsLoading, kTimeCountDownBreak, kHookCount };
constexpr std::array<const char*, kHookCount> kHookNames = {"ShowSplash",       "IsShowSplash", "ShowToast",
                                                            "CheckPosAdsBreak", "IsLoading",    "TimeCountDownBreak"};

GameHooks& Hooks() {
    static GameHooks hooks;
    return hooks;
}

std::array<bool, kHookCount>& Reported() {
    static std::array<bool, kHookCount> reported{};
    return reported;
}

void ReportUnbound(Hook hook, std::string_view fallback) {
    bool& done = Reported()[hook];
    if (done) return;
    done = true;
    TW_Utils::Log(fmt::format("the game has not bound {}; {}", kHookNames[hook], fallback), LogType::Warning);
}

void ReportFailure(Hook hook, const char* what) {
    TW_Utils::Log(fmt::format("the game's {} failed: {}", kHookNames[hook], what), LogType::Error);
}

// Runs a bound hook; an exception is logged and the fallback answers instead.
template <class F, class Fallback, class... A>
auto Call(Hook hook, const F& fn, std::string_view fallbackText, Fallback fallback, A&&... args)
    -> decltype(fallback()) {
    // An empty function is caught here because calling it would throw bad_function_call and be
    // logged as a failure of the game.
    if (!fn) {
        ReportUnbound(hook, fallbackText);
        return fallback();
    }
    try {
        return fn(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        ReportFailure(hook, e.what());
    } catch (...) {
        ReportFailure(hook, "unknown error");
    }
    // Reached only after an exception; a hook that returns normally has already answered.
    return fallback();
}

}  // namespace

void GameHooks::Bind(GameHooks hooks) {
    Hooks() = std::move(hooks);
    // Cleared so that hooks still missing from the new set are warned about again.
    Reported() = {};
}

void GameHooks::Unbind() { Bind(GameHooks{}); }

// Refers to the live set, so a later Bind changes what the reference shows.
const GameHooks& GameHooks::Bound() { return Hooks(); }

void GameHooks::ShowSplash(bool isEnable, std::function<void()> callBack, float time) {
    // Copied: a callback may bind the hooks again while the old function runs.
    const auto fn = Hooks().showSplash;
    // Handled here rather than in Call because callBack must still run, or a caller waiting for
    // the fade would never continue. The fallback text passed below is therefore never used.
    if (!fn) {
        ReportUnbound(kShowSplash, "nothing covers the screen");
        if (callBack) callBack();
        return;
    }
    Call(
        kShowSplash, fn, "", [] {}, isEnable, std::move(callBack), time);
}

bool GameHooks::IsShowSplash() {
    const auto fn = Hooks().isShowSplash;
    return Call(kIsShowSplash, fn, "the splash reads as down", [] { return false; });
}

void GameHooks::ShowToast(std::string_view message) {
    const auto fn = Hooks().showToast;
    const std::string text(message);
    if (!fn) {
        ReportUnbound(kShowToast, "messages go to the log only");
        TW_Utils::Log("toast: " + text);
        return;
    }
    Call(
        kShowToast, fn, "", [] {}, text);
}

void GameHooks::CheckPosAdsBreak() {
    const auto fn = Hooks().checkPosAdsBreak;
    Call(kCheckPosAdsBreak, fn, "the ad-break frame stays where it is", [] {});
}

bool GameHooks::IsLoading() {
    const auto fn = Hooks().isLoading;
    return Call(kIsLoading, fn, "loading reads as over", [] { return false; });
}

float GameHooks::TimeCountDownBreak() {
    const auto fn = Hooks().timeCountDownBreak;
    const float value =
        Call(kTimeCountDownBreak, fn, "the ad break lasts 3 s", [] { return DEFAULT_TIME_COUNTDOWN_BREAK; });
    // Catches NaN, infinities and negative values from the game: -1 becomes 3, while 0 passes as a
    // break without a countdown.
    if (!std::isfinite(value) || value < 0) {
        TW_Utils::Log(fmt::format("the ad break of {} s is unusable; 3 s instead", value), LogType::Warning);
        return DEFAULT_TIME_COUNTDOWN_BREAK;
    }
    return value;
}

}  // namespace TallowindSDK
