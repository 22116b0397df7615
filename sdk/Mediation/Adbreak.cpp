/*
 * Runs two timers side by side: one waits out the whole break and then calls the action, the other
 * only lowers the number on the label. SetData starts both, and every way of ending the countdown
 * stops them and clears _isCountDown.
 */
#include "sdk/Mediation/Adbreak.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "sdk/GameHooks.h"

#include <fmt/format.h>

namespace TallowindSDK {

namespace {
constexpr double kTick = 1.0;
}

void Adbreak::Fields(eng::FieldVisitor& v) { v("_textValue", _textValue); }

void Adbreak::SetData(std::function<void()> action) {
    if (_isCountDown) return;
    _callback = std::move(action);
    timeCountDown = GameHooks::TimeCountDownBreak();
    StopTimers();
    // With a break of 3 the label reads 3 at once, 2 after one second and 1 after two.
    breakTimer_ = StartRoutine(BreakTimer(timeCountDown));
    ShowValue(timeCountDown);
    tickTimer_ = StartRoutine(TickTimer());
    _isCountDown = true;
}

void Adbreak::StopCountDown() {
    StopTimers();
    _isCountDown = false;
    gameObject()->SetActive(false);
}

// Hiding the frame from outside cancels the break too, without calling the action.
void Adbreak::OnDisable() {
    StopTimers();
    _isCountDown = false;
}

void Adbreak::StopTimers() {
    StopRoutine(breakTimer_);
    StopRoutine(tickTimer_);
    breakTimer_ = {};
    tickTimer_ = {};
}

eng::Routine Adbreak::BreakTimer(float seconds) {
    co_await eng::WaitForSeconds(seconds);
    // The action is taken out and the flag cleared first, so an action that calls SetData is not
    // refused.
    std::function<void()> action = std::move(_callback);
    _callback = nullptr;
    _isCountDown = false;
    StopRoutine(tickTimer_);
    gameObject()->SetActive(false);
    if (action) action();
}

eng::Routine Adbreak::TickTimer() {
    while (timeCountDown > 0) {
        co_await eng::WaitForSeconds(kTick);
        timeCountDown -= 1;
        ShowValue(timeCountDown);
    }
}

void Adbreak::ShowValue(float seconds) {
    if (eng::Text* text = _textValue.get()) text->SetText(fmt::format(fmt::runtime(TEXT_FORMAT), seconds));
}

}  // namespace TallowindSDK
