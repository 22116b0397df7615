#pragma once

#include "engine/core/Log.h"
#include "engine/tween/TweenPlugin.h"
#include "engine/tween/TweenValue.h"

#include <utility>

namespace eng::detail {

// Animates one value through an accessor: V Get(), bool Set(const V&) (false when the object is
// gone), bool Alive() const.
template <TweenableValue V, class Access>
class ValuePlugin final : public TweenPlugin {
public:
    ValuePlugin(Access access, const V& endValue, bool snapping = false)
        : access_(std::move(access)), endArg_(endValue), start_(endValue), end_(endValue), snapping_(snapping) {}

    void Setup(bool relative, bool from) override {
        const V current = access_.Get();
        if (!IsFiniteValue(endArg_)) {
            Log::Warning("Tween end value is not a finite number; the value stays as it is");
            endArg_ = relative ? SubtractValues(current, current) : current;
        }
        const V target = relative ? AddValues(current, endArg_) : endArg_;
        start_ = from ? target : current;
        end_ = from ? current : target;
    }

    bool SetStartValue(const TweenValue& value, bool startRelative, bool endRelative) override {
        const std::optional<V> v = ConvertValue<V>(value);
        if (!v || !IsFiniteValue(*v)) return false;
        const V current = access_.Get();
        start_ = startRelative ? AddValues(current, *v) : *v;
        end_ = endRelative ? AddValues(current, endArg_) : endArg_;
        return true;
    }

    bool Apply(float eased, int increments) override {
        V from = start_, to = end_;
        if (increments != 0) {
            const V shift = ScaleValue(SubtractValues(end_, start_), increments);
            from = AddValues(from, shift);
            to = AddValues(to, shift);
        }
        V v = eased == 1.0f ? to : eased == 0.0f ? from : LerpValues(from, to, eased);
        if (snapping_) v = SnapValue(v);
        return access_.Set(v);
    }

    bool Alive() const override { return access_.Alive(); }

private:
    Access access_;
    V endArg_;
    V start_;
    V end_;
    bool snapping_;
};

}  // namespace eng::detail
