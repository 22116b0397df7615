/*
 * Turns a tween's eased progress into a value and writes it to what is animated. Bind must run
 * first to seed the state; Setup or SetStartValue then reads the current value and fixes both ends
 * as raw bytes, which ValueAt blends on each write. ValuePlugin writes through its accessor from
 * the virtual Apply, while DirectValuePlugin puts a plain function and the object's pointer in the
 * state instead.
 */
#pragma once

#include "engine/core/Log.h"
#include "engine/tween/TweenPlugin.h"
#include "engine/tween/TweenState.h"
#include "engine/tween/TweenValue.h"

#include <utility>

namespace eng::detail {

// The start and end values of a value tween live in its TweenState; these fix and read them.

template <TweenableValue V>
void SetupValues(TweenState& s, V& endArg, const V& current, bool relative, bool from) {
    // A zero offset when relative, or the current value when not, makes both ends equal, so
    // nothing moves. endArg refers to the plugin's own field, so a later SetStartValue uses the
    // replacement too.
    if (!IsFiniteValue(endArg)) {
        Log::Warning("Tween end value is not a finite number; the value stays as it is");
        endArg = relative ? SubtractValues(current, current) : current;
    }
    // With current 2 and endArg 3, relative gives a target of 5: the tween runs 2 to 5, or 5 to 2
    // with from.
    const V target = relative ? AddValues(current, endArg) : endArg;
    StoreValue(s.from, from ? target : current);
    StoreValue(s.to, from ? current : target);
}

template <TweenableValue V>
bool SetStartValues(TweenState& s, const V& endArg, const V& current, const TweenValue& value, bool startRelative,
                    bool endRelative) {
    // Returns before the first store, so a refused value leaves the state as it was. With current
    // 10, value 2 and endArg 5, the range is 2 to 5, or 12 to 15 when both flags are set.
    const std::optional<V> v = ConvertValue<V>(value);
    if (!v || !IsFiniteValue(*v)) return false;
    StoreValue(s.from, startRelative ? AddValues(current, *v) : *v);
    StoreValue(s.to, endRelative ? AddValues(current, endArg) : endArg);
    return true;
}

template <TweenableValue V>
V ValueAt(const TweenState& s, float eased, int increments) {
    V from = LoadValue<V>(s.from), to = LoadValue<V>(s.to);
    // Each increment moves both ends by the whole change: 0 to 10 at increment 2 becomes 20 to 30,
    // so eased 0.5 gives 25.
    if (increments != 0) {
        const V shift = ScaleValue(SubtractValues(to, from), increments);
        from = AddValues(from, shift);
        to = AddValues(to, shift);
    }
    // Exact ends skip the blend, whose float rounding could miss them.
    V v = eased == 1.0f ? to : eased == 0.0f ? from : LerpValues(from, to, eased);
    if (s.snapping) v = SnapValue(v);
    return v;
}

template <TweenableValue V>
void BindValues(TweenState& s, const V& endValue, bool snapping) {
    StoreValue(s.from, endValue);
    StoreValue(s.to, endValue);
    s.snapping = snapping;
}

// Animates one value through an accessor: V Get(), bool Set(const V&) (false when the object is
// gone), bool Alive() const.
template <TweenableValue V, class Access>
class ValuePlugin final : public TweenPlugin {
public:
    ValuePlugin(Access access, const V& endValue, bool snapping = false)
        : access_(std::move(access)), endArg_(endValue), snapping_(snapping) {}

    void Bind(TweenState& s) { BindValues(s, endArg_, snapping_); }

    void Setup(TweenState& s, bool relative, bool from) override {
        SetupValues(s, endArg_, access_.Get(), relative, from);
    }

    bool SetStartValue(TweenState& s, const TweenValue& value, bool startRelative, bool endRelative) override {
        return SetStartValues(s, endArg_, access_.Get(), value, startRelative, endRelative);
    }

    bool Apply(const TweenState& s, float eased, int increments) override {
        return access_.Set(ValueAt<V>(s, eased, increments));
    }

    bool Alive() const override { return access_.Alive(); }

private:
    Access access_;
    V endArg_;
    bool snapping_;
};

// Animates a value of an object through stateless functions, Read{}(T&) -> V and
// Write{}(T&, const V&). The object is the tween's watched one, so the pass checks it once and
// writes through a plain call.
template <class T, TweenableValue V, class Read, class Write>
class DirectValuePlugin final : public TweenPlugin {
public:
    DirectValuePlugin(T* target, const V& endValue, bool snapping = false)
        : target_(target), endArg_(endValue), snapping_(snapping) {}

    void Bind(TweenState& s) {
        BindValues(s, endArg_, snapping_);
        Watch(s, target_.get());
        s.object = target_.get();
        s.write = &WriteTo;
    }

    void Setup(TweenState& s, bool relative, bool from) override {
        if (T* t = target_.get()) SetupValues(s, endArg_, static_cast<V>(Read{}(*t)), relative, from);
    }

    bool SetStartValue(TweenState& s, const TweenValue& value, bool startRelative, bool endRelative) override {
        T* t = target_.get();
        return t && SetStartValues(s, endArg_, static_cast<V>(Read{}(*t)), value, startRelative, endRelative);
    }

    bool Alive() const override { return static_cast<bool>(target_); }

private:
    static void WriteTo(void* object, const TweenState& s, float eased, int increments) {
        // object must be the T pointer that Bind stored, since the cast back from void* relies on
        // the type being the same.
        Write{}(*static_cast<T*>(object), ValueAt<V>(s, eased, increments));
    }

    Ref<T> target_;
    V endArg_;
    bool snapping_;
};

}  // namespace eng::detail
