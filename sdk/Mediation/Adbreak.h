#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string_view>

namespace eng {
class Text;
}

namespace TallowindSDK {

// The small "Ads in  3s" frame that can count down before an interstitial. The home screen shows
// and places it, then starts the countdown with SetData; when the break has run (game time) the
// frame hides itself and calls the action.
class Adbreak : public eng::Behaviour {
    ENG_TYPE(Adbreak)
public:
    static constexpr std::string_view TEXT_FORMAT = "Ads in  {0}s";

    void Fields(eng::FieldVisitor& v) override;

    // Starts the countdown; ignored while one runs.
    void SetData(std::function<void()> action);
    // Stops the countdown and hides the frame; the action is not called.
    void StopCountDown();

    float TimeCountDown() const { return timeCountDown; }
    bool IsCountDown() const { return _isCountDown; }

protected:
    void OnDisable() override;

private:
    eng::Routine BreakTimer(float seconds);
    eng::Routine TickTimer();
    void ShowValue(float seconds);
    void StopTimers();

    eng::Ref<eng::Text> _textValue;
    eng::RoutineHandle breakTimer_;
    eng::RoutineHandle tickTimer_;
    std::function<void()> _callback;
    float timeCountDown = 3;
    bool _isCountDown = false;
};

}  // namespace TallowindSDK
