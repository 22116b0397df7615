#pragma once

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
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

// What the pass rarely reads of one tween or sequence (its TweenState has the rest). Records
// sit in fixed blocks and never move, so a reference stays good while callbacks create
// tweens; a dead record is reused only once no tween code is on the stack. Handles find a
// tween by its record.
struct TweenRecord {
    std::uint32_t generation = 1;
    std::uint32_t index = 0;
    bool inUse = false;
    bool pluginInline = false;
    TweenPlugin* plugin = nullptr;
    Ref<Object> target;
    std::shared_ptr<const AnimationCurve> curve;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::uint32_t parentIndex = 0;  // the owning sequence when nested
    std::uint32_t parentGeneration = 0;
    std::unique_ptr<SequenceData> sequence;  // kept across reuse, so sequences rarely allocate
    std::string id;

    alignas(std::max_align_t) std::byte storage[kInlinePluginSize];
};

}  // namespace eng::detail
