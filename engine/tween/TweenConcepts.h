#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <concepts>
#include <string>

namespace eng {

// What the component shortcuts (ComponentTweens.h) need of their target. Targets are objects,
// held through Ref<T>.

// Sprites, images, texts: Color color() const; void SetColor(const Color&).
template <class T>
concept ColorTweenTarget = std::derived_from<T, Object> && requires(T& t, const T& ct, const Color& c) {
    { ct.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};

// Canvas groups: float alpha() const; void SetAlpha(float).
template <class T>
concept AlphaTweenTarget = std::derived_from<T, Object> && requires(T& t, const T& ct, float a) {
    { ct.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};

// Filled images: float fillAmount() const; void SetFillAmount(float).
template <class T>
concept FillTweenTarget = std::derived_from<T, Object> && requires(T& t, const T& ct, float f) {
    { ct.fillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(f);
};

// Materials: float GetFloat(name); void SetFloat(name, float).
template <class T>
concept MaterialFloatTweenTarget = std::derived_from<T, Object> && requires(T& t, const std::string& name, float f) {
    { t.GetFloat(name) } -> std::convertible_to<float>;
    t.SetFloat(name, f);
};

// Materials: Color GetColor(name); void SetColor(name, const Color&).
template <class T>
concept MaterialColorTweenTarget = std::derived_from<T, Object> &&
    requires(T& t, const std::string& name, const Color& c) {
    { t.GetColor(name) } -> std::convertible_to<Color>;
    t.SetColor(name, c);
};

// Cameras: float orthographicSize() const; void SetOrthographicSize(float).
template <class T>
concept OrthoSizeTweenTarget = std::derived_from<T, Object> && requires(T& t, const T& ct, float s) {
    { ct.orthographicSize() } -> std::convertible_to<float>;
    t.SetOrthographicSize(s);
};

// Cameras: float fieldOfView() const; void SetFieldOfView(float).
template <class T>
concept FieldOfViewTweenTarget = std::derived_from<T, Object> && requires(T& t, const T& ct, float f) {
    { ct.fieldOfView() } -> std::convertible_to<float>;
    t.SetFieldOfView(f);
};

// Rect transforms: Vector2 anchoredPosition() const; void SetAnchoredPosition(Vector2).
template <class T>
concept AnchoredTweenTarget = std::derived_from<T, Object> && requires(T& t, const T& ct, Vector2 p) {
    { ct.anchoredPosition() } -> std::convertible_to<Vector2>;
    t.SetAnchoredPosition(p);
};

// Rect transforms: Vector2 sizeDelta() const; void SetSizeDelta(Vector2).
template <class T>
concept SizeDeltaTweenTarget = std::derived_from<T, Object> && requires(T& t, const T& ct, Vector2 s) {
    { ct.sizeDelta() } -> std::convertible_to<Vector2>;
    t.SetSizeDelta(s);
};

}  // namespace eng
