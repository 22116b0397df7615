/*
 * Builds tweens from a getter and a setter per animated property. Each shortcut writes the pair as
 * two small lambdas and hands their types to MemberTween, or to NamedMemberTween when the property
 * is looked up by name. Those helpers check the target and create the tween in the current
 * TweenManager. The concept on each template decides which target types it accepts.
 */
#pragma once

#include "engine/core/Log.h"
#include "engine/tween/NamedMemberAccess.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenConcepts.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValuePlugin.h"

#include <string>
#include <string_view>

namespace eng {

// Tweens of components and assets, for any type with the members their concept names
// (TweenConcepts.h). Like the transform shortcuts, each targets the object it animates and
// dies quietly when that object is destroyed; a missing target logs a warning and gives an
// inactive handle.

namespace detail {

// Read and Write arrive as types only, with no lambda object passed along, so the lambdas must
// stay captureless to be default-constructible. They cannot be deduced from the arguments, which
// is why callers spell out all four template arguments.
template <class V, class T, class Read, class Write>
Tween MemberTween(T* target, const V& endValue, float duration, bool snapping, const char* what) {
    // Checked before anything is created, so a dead target never reaches the manager. The what
    // string only names the shortcut in the warning.
    if (!IsAlive(target)) {
        Log::Warning("{}: the target is missing or destroyed", what);
        return {};
    }
    // The target goes in twice: first as the object the tween belongs to, as in NamedMemberTween,
    // then as the object whose member is read and written.
    return TweenManager::Current().Create<DirectValuePlugin<T, V, Read, Write>>(duration, target, target, endValue,
                                                                                snapping);
}

// The variant for members reached through a name. Its accessor carries the name, and there is no
// snapping option.
template <class V, class T, class Read, class Write>
Tween NamedMemberTween(T* target, const V& endValue, std::string_view property, float duration, const char* what) {
    if (!IsAlive(target)) {
        Log::Warning("{}: the target is missing or destroyed", what);
        return {};
    }
    using Access = NamedMemberAccess<T, V, Read, Write>;
    // The name is copied into a std::string because the tween outlives this call, while the
    // caller's string_view may point at a temporary.
    return TweenManager::Current().Create<ValuePlugin<V, Access>>(
        duration, target, Access{Ref<T>(target), std::string(property), {}, {}}, endValue);
}

}  // namespace detail

// Colour of a sprite, image or text.
template <ColorTweenTarget T>
Tween TweenColor(T* target, const Color& endValue, float duration) {
    // The explicit conversion makes the lambda return a Color by value, whatever color() returns,
    // so it matches the V given to MemberTween.
    auto read = [](T& t) { return Color(t.color()); };
    auto write = [](T& t, const Color& c) { t.SetColor(c); };
    return detail::MemberTween<Color, T, decltype(read), decltype(write)>(target, endValue, duration, false,
                                                                          "TweenColor");
}

// Alpha of a canvas group.
template <AlphaTweenTarget T>
Tween TweenFade(T* target, float endValue, float duration) {
    // The cast lets alpha() return another numeric type while the tween still works in float.
    auto read = [](T& t) { return static_cast<float>(t.alpha()); };
    auto write = [](T& t, float a) { t.SetAlpha(a); };
    return detail::MemberTween<float, T, decltype(read), decltype(write)>(target, endValue, duration, false,
                                                                          "TweenFade");
}

// Alpha of a sprite, image or text's colour (the colour itself may change meanwhile).
template <ColorTweenTarget T>
requires(!AlphaTweenTarget<T>) Tween TweenFade(T* target, float endValue, float duration) {
    // This overload excludes targets that satisfy AlphaTweenTarget; without that, a type with both
    // an alpha and a colour would make the call ambiguous.
    auto read = [](T& t) { return Color(t.color()).a; };
    // Reads the colour afresh on each write and replaces only alpha: writing 0.4 over (1, 0, 0, 1)
    // gives (1, 0, 0, 0.4). TweenColor writes alpha as well, so running both on one target makes
    // them compete for it.
    auto write = [](T& t, float a) { t.SetColor(Color(t.color()).WithAlpha(a)); };
    return detail::MemberTween<float, T, decltype(read), decltype(write)>(target, endValue, duration, false,
                                                                          "TweenFade");
}

template <FillTweenTarget T>
Tween TweenFillAmount(T* target, float endValue, float duration) {
    auto read = [](T& t) { return static_cast<float>(t.fillAmount()); };
    // The value is passed on as it comes; no range is enforced here, so an end value outside the
    // target's range is for SetFillAmount to deal with.
    auto write = [](T& t, float f) { t.SetFillAmount(f); };
    return detail::MemberTween<float, T, decltype(read), decltype(write)>(target, endValue, duration, false,
                                                                          "TweenFillAmount");
}

// A named float of a material.
template <MaterialFloatTweenTarget T>
Tween TweenFloat(T* target, float endValue, std::string_view property, float duration) {
    // Both lambdas take the name as a parameter instead of capturing it, which keeps them
    // default-constructible. NamedMemberTween stores the name beside them.
    auto read = [](T& t, const std::string& name) { return static_cast<float>(t.GetFloat(name)); };
    auto write = [](T& t, const std::string& name, float v) { t.SetFloat(name, v); };
    return detail::NamedMemberTween<float, T, decltype(read), decltype(write)>(target, endValue, property, duration,
                                                                               "TweenFloat");
}

// A named colour of a material.
template <MaterialColorTweenTarget T>
Tween TweenColor(T* target, const Color& endValue, std::string_view property, float duration) {
    // The property argument before the duration is what separates this overload from the
    // TweenColor for a target's own colour.
    auto read = [](T& t, const std::string& name) { return Color(t.GetColor(name)); };
    auto write = [](T& t, const std::string& name, const Color& c) { t.SetColor(name, c); };
    return detail::NamedMemberTween<Color, T, decltype(read), decltype(write)>(target, endValue, property, duration,
                                                                               "TweenColor");
}

// Animates through the orthographicSize getter and its setter. The end value is not checked, so
// zero or a negative number reaches the setter.
template <OrthoSizeTweenTarget T>
Tween TweenOrthoSize(T* target, float endValue, float duration) {
    auto read = [](T& t) { return static_cast<float>(t.orthographicSize()); };
    auto write = [](T& t, float s) { t.SetOrthographicSize(s); };
    return detail::MemberTween<float, T, decltype(read), decltype(write)>(target, endValue, duration, false,
                                                                          "TweenOrthoSize");
}

template <FieldOfViewTweenTarget T>
Tween TweenFieldOfView(T* target, float endValue, float duration) {
    auto read = [](T& t) { return static_cast<float>(t.fieldOfView()); };
    // Goes through the setter in whatever unit fieldOfView() uses; no conversion happens here, so
    // the end value must be in that same unit.
    auto write = [](T& t, float f) { t.SetFieldOfView(f); };
    return detail::MemberTween<float, T, decltype(read), decltype(write)>(target, endValue, duration, false,
                                                                          "TweenFieldOfView");
}

// Anchored position and size of a rect transform.
template <AnchoredTweenTarget T>
Tween TweenAnchorPos(T* target, const Vector2& endValue, float duration, bool snapping = false) {
    // Moves both axes as one Vector2. Running it together with TweenAnchorPosX or TweenAnchorPosY
    // on one target makes them overwrite each other's coordinate.
    auto read = [](T& t) { return Vector2(t.anchoredPosition()); };
    auto write = [](T& t, const Vector2& p) { t.SetAnchoredPosition(p); };
    return detail::MemberTween<Vector2, T, decltype(read), decltype(write)>(target, endValue, duration, snapping,
                                                                            "TweenAnchorPos");
}

template <AnchoredTweenTarget T>
Tween TweenAnchorPosX(T* target, float endValue, float duration, bool snapping = false) {
    auto read = [](T& t) { return Vector2(t.anchoredPosition()).x; };
    // Takes y from the target at the moment of writing, not from when the tween began. Writing 50
    // at (10, 20) gives (50, 20), so a separate y tween can run at the same time without being
    // undone.
    auto write = [](T& t, float x) { t.SetAnchoredPosition(Vector2(x, Vector2(t.anchoredPosition()).y)); };
    return detail::MemberTween<float, T, decltype(read), decltype(write)>(target, endValue, duration, snapping,
                                                                          "TweenAnchorPosX");
}

template <AnchoredTweenTarget T>
Tween TweenAnchorPosY(T* target, float endValue, float duration, bool snapping = false) {
    auto read = [](T& t) { return Vector2(t.anchoredPosition()).y; };
    // The mirror case: x is re-read on each write, so other changes to it survive.
    auto write = [](T& t, float y) { t.SetAnchoredPosition(Vector2(Vector2(t.anchoredPosition()).x, y)); };
    return detail::MemberTween<float, T, decltype(read), decltype(write)>(target, endValue, duration, snapping,
                                                                          "TweenAnchorPosY");
}

template <SizeDeltaTweenTarget T>
Tween TweenSizeDelta(T* target, const Vector2& endValue, float duration, bool snapping = false) {
    // Needs only the size members its own concept asks for, so a target without an anchored
    // position can still use it.
    auto read = [](T& t) { return Vector2(t.sizeDelta()); };
    auto write = [](T& t, const Vector2& s) { t.SetSizeDelta(s); };
    return detail::MemberTween<Vector2, T, decltype(read), decltype(write)>(target, endValue, duration, snapping,
                                                                            "TweenSizeDelta");
}

}  // namespace eng
