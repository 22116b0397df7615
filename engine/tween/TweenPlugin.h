#pragma once

#include "engine/tween/TweenState.h"
#include "engine/tween/TweenValue.h"

namespace eng::detail {

// What a tween animates and how. Lives inside its tween's record. A plugin may also have a
// non-virtual Bind(TweenState&), called once when its tween is made; one that sets the
// state's write function there is written through it and never through Apply.
class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    // Reads the target's current value and fixes the start and end values. relative: the end
    // value is an offset from the current one. from: play from the end value to the current one.
    virtual void Setup(TweenState& state, bool relative, bool from) = 0;
    // Makes value the start value (From(value)); false when it is not a value of this tween.
    virtual bool SetStartValue(TweenState& state, const TweenValue& value, bool startRelative, bool endRelative) {
        (void)state, (void)value, (void)startRelative, (void)endRelative;
        return false;
    }
    // Writes the value at eased progress (0 start, 1 end) of cycle `increments` of an
    // incremental loop (0 otherwise). False, writing nothing, once the object it animates is
    // gone: the pass learns it from the write instead of asking first.
    virtual bool Apply(const TweenState& state, float eased, int increments) {
        (void)state, (void)eased, (void)increments;
        return false;
    }
    // False once the object it animates is gone.
    virtual bool Alive() const = 0;
};

}  // namespace eng::detail
