#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <cmath>
#include <concepts>
#include <optional>
#include <type_traits>
#include <variant>

namespace eng {

// A start value handed to Tween::From(value), whatever the tween animates.
using TweenValue = std::variant<float, double, int, Vector2, Vector3, Vector4, Color>;

// The value types a tween can animate through a getter and a setter.
template <class V>
concept TweenableValue = std::same_as<V, float> || std::same_as<V, double> || std::same_as<V, int> ||
    std::same_as<V, Vector2> || std::same_as<V, Vector3> || std::same_as<V, Vector4> || std::same_as<V, Color>;

namespace detail {

template <TweenableValue V>
V AddValues(const V& a, const V& b) {
    if constexpr (std::same_as<V, Color>)
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    else
        return a + b;
}

template <TweenableValue V>
V SubtractValues(const V& a, const V& b) {
    if constexpr (std::same_as<V, Color>)
        return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    else
        return a - b;
}

// a + (b - a) * t, unclamped so back and elastic eases can swing past the ends.
template <TweenableValue V>
V LerpValues(const V& a, const V& b, float t) {
    if constexpr (std::same_as<V, Color>)
        return Color::LerpUnclamped(a, b, t);
    else if constexpr (std::same_as<V, int>)
        return static_cast<int>(std::lround(a + static_cast<float>(b - a) * t));
    else if constexpr (std::same_as<V, double>)
        return a + (b - a) * static_cast<double>(t);
    else
        return a + (b - a) * t;
}

// change * n, for incremental loops.
template <TweenableValue V>
V ScaleValue(const V& v, int n) {
    if constexpr (std::same_as<V, Color>) {
        const float k = static_cast<float>(n);
        return {v.r * k, v.g * k, v.b * k, v.a * k};
    } else if constexpr (std::same_as<V, int>) {
        return v * n;
    } else if constexpr (std::same_as<V, double>) {
        return v * static_cast<double>(n);
    } else {
        return v * static_cast<float>(n);
    }
}

// Whole units, for snapping tweens.
template <TweenableValue V>
V SnapValue(const V& v) {
    if constexpr (std::same_as<V, Color> || std::same_as<V, int>)
        return v;
    else if constexpr (std::is_floating_point_v<V>)
        return std::round(v);
    else
        return glm::round(v);
}

template <TweenableValue V>
bool IsFiniteValue(const V& v) {
    if constexpr (std::same_as<V, Color>)
        return std::isfinite(v.r) && std::isfinite(v.g) && std::isfinite(v.b) && std::isfinite(v.a);
    else if constexpr (std::same_as<V, int>)
        return true;
    else if constexpr (std::is_floating_point_v<V>)
        return std::isfinite(v);
    else
        return !glm::any(glm::isnan(v)) && !glm::any(glm::isinf(v));
}

// The value as a V: numbers convert among themselves, other types must match exactly.
template <TweenableValue V>
std::optional<V> ConvertValue(const TweenValue& value) {
    return std::visit(
        [](const auto& held) -> std::optional<V> {
            using H = std::decay_t<decltype(held)>;
            if constexpr (std::same_as<H, V>)
                return held;
            else if constexpr (std::is_arithmetic_v<H> && std::is_arithmetic_v<V>) {
                if constexpr (std::same_as<V, int>)
                    return static_cast<int>(std::lround(static_cast<double>(held)));
                else
                    return static_cast<V>(held);
            } else {
                return std::nullopt;
            }
        },
        value);
}

}  // namespace detail
}  // namespace eng
