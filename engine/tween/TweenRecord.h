#pragma once

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/SequenceData.h"
#include "engine/tween/SequencePlace.h"
#include "engine/tween/TweenPlugin.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng::detail {

// Plugins up to this size live inside their record; bigger ones are allocated.
inline constexpr std::size_t kInlinePluginSize = 128;

// The state of one tween or sequence. Records sit in fixed blocks and never move, so a
// reference stays good while callbacks create tweens; a dead record is reused only once no
// tween code is on the stack.
struct TweenRecord {
    // What the frame pass reads first, together.
    std::uint32_t generation = 1;
    std::uint32_t index = 0;
    bool inUse = false;
    bool killed = false;
    bool nested = false;  // owned by a sequence
    bool isSequence = false;
    bool playing = true;
    bool complete = false;
    bool setupDone = false;   // start and end values fixed
    bool startFired = false;  // OnStart called for this run
    bool reached = false;     // a nested tween its sequence has come to
    bool hasTarget = false;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1 forever
    int completedLoops = 0;
    float overshoot = DefaultOvershoot(kDefaultEase);
    float period = kDefaultElasticPeriod;
    double duration = 0;
    double delay = 0;
    // The playhead: elapsed counts the delay, position does not.
    double elapsed = 0;
    double position = 0;
    std::uint64_t createdFrame = 0;
    TweenPlugin* plugin = nullptr;
    Ref<Object> target;
    std::function<void()> onUpdate;
    std::shared_ptr<const AnimationCurve> curve;

    alignas(std::max_align_t) std::byte storage[kInlinePluginSize];
    bool pluginInline = false;

    std::uint32_t parentIndex = 0;  // the owning sequence when nested
    std::uint32_t parentGeneration = 0;
    std::function<void()> onStart, onStepComplete, onComplete, onKill;
    std::unique_ptr<SequenceData> sequence;  // kept across reuse, so sequences rarely allocate
    std::string id;
};

}  // namespace eng::detail
