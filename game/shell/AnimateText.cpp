#include "game/shell/AnimateText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/SystemInfo.h"

#include <algorithm>
#include <array>
#include <cmath>

void AnimateText::Awake() { _text = GetComponent<eng::Text>(); }

void AnimateText::SetText(int value, bool isAnimate) {
    // Ends the earlier count first; otherwise it would keep overwriting the new value.
    StopRoutine(_count);
    _count = {};
    if (!isAnimate) {
        _currentValue = value;
        Show();
        return;
    }
    if (!isActiveAndEnabled()) return;
    _count = StartRoutine(Count(_currentValue, value));
}

eng::Routine AnimateText::Count(int start, int value) {
    co_await eng::NextFrame();
    double elapsed = 0;
    for (;;) {
        elapsed += eng::Time::deltaTime();
        const double t = std::clamp(elapsed / DURATION, 0.0, 1.0);
        // Works in double so that `value - start` cannot overflow an int. From 0 to 10, t = 0.25
        // gives 2.5, shown as 3; t = 1 gives exactly `value`.
        _currentValue = static_cast<int>(std::ceil(start + (static_cast<double>(value) - start) * t));
        Show();
        if (t >= 1) break;
        co_await eng::NextFrame();
    }
}

void AnimateText::Show() {
    if (!_text) _text = GetComponent<eng::Text>();  // a label that was never shown has not looked yet
    if (_text)
        _text->SetText(FormatValue(_currentValue));
    else
        eng::Log::Error("TW Error: AnimateText on '{}' has no text", gameObject()->name());
}

std::string_view AnimateText::GroupSeparator(std::string_view languageCode) {
    static constexpr std::array<std::string_view, 8> dot = {"vi", "es", "de", "it", "pt", "id", "tr", "nl"};
    static constexpr std::array<std::string_view, 7> space = {"ru", "uk", "be", "kk", "pl", "cs", "sv"};
    if (std::find(dot.begin(), dot.end(), languageCode) != dot.end()) return ".";
    // A no-break space keeps a number from being split across lines.
    if (std::find(space.begin(), space.end(), languageCode) != space.end()) return "\u00A0";
    return ",";
}

std::string AnimateText::FormatValue(std::int64_t value) {
    return FormatValue(value, GroupSeparator(eng::SystemInfo::language()));
}

std::string AnimateText::FormatValue(std::int64_t value, std::string_view groupSeparator) {
    if (value == 0) return "0";
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += groupSeparator;
        out += digits[i];
    }
    return out;
}
