#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <string_view>

// A number label that shows a value at once or counts to it over DURATION seconds.
class AnimateText : public eng::Behaviour {
    ENG_TYPE(AnimateText)
public:
    static constexpr float DURATION = 1.0f;

    // Counting only happens on a label that is shown; a hidden one keeps its value.
    void SetText(int value, bool isAnimate);
    int CurrentValue() const { return _currentValue; }

    // Digits grouped in thousands with the phone's separator ("1,000"); 0 is "0".
    static std::string FormatValue(std::int64_t value);
    static std::string FormatValue(std::int64_t value, std::string_view groupSeparator);
    // The thousands separator numbers use in a language ("en" -> ",", "es" -> ".").
    static std::string_view GroupSeparator(std::string_view languageCode);

protected:
    void Awake() override;

private:
    void Show();
    eng::Routine Count(int start, int value);

    eng::Ref<eng::Text> _text;
    int _currentValue = 0;
    eng::RoutineHandle _count;
};
