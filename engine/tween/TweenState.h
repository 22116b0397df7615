#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace eng::detail {

struct TweenState;

// Writes a tween's value at eased progress, the caller having found its watched object alive.
// A plain call: the pass makes no virtual call for these.
using TweenWrite = void (*)(void* object, const TweenState& state, float eased, int increments);

// What the frame pass reads and writes of one tween or sequence: two cache lines. The manager
// keeps these packed in creation order, so the pass walks them as one stream; the rest of a
// tween (callbacks, id, curve, plugin, sequence) is its TweenRecord, read only when needed.
// A state moves when the manager packs the store, never while tween code is on the stack.
struct alignas(64) TweenState {
    double duration = 0;
    double delay = 0;
    // The playhead: elapsed counts the delay, position does not.
    double elapsed = 0;
    double position = 0;
    std::uint64_t createdFrame = 0;
    int loops = 1;  // -1 forever
    int completedLoops = 0;
    float overshoot = DefaultOvershoot(kDefaultEase);
    float period = kDefaultElasticPeriod;
    std::uint32_t slot = 0;  // the record's index
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;

    bool killed : 1 = false;
    bool released : 1 = false;  // its record is gone; the state waits to be packed away
    bool nested : 1 = false;    // owned by a sequence
    bool isSequence : 1 = false;
    bool playing : 1 = true;
    bool complete : 1 = false;
    bool setupDone : 1 = false;    // start and end values fixed
    bool startFired : 1 = false;   // OnStart called for this run
    bool reached : 1 = false;      // a nested tween its sequence has come to
    bool hasTarget : 1 = false;    // the record has a target (Kill(target) matches it)
    bool watching : 1 = false;     // the watched object's death ends the tween
    bool targetApart : 1 = false;  // the record's target is not the watched object: check it too
    bool unscaled : 1 = false;
    bool autoKill : 1 = true;
    bool relative : 1 = false;
    bool snapping : 1 = false;
    bool curve : 1 = false;   // eased by the record's curve
    bool calls : 1 = false;   // a callback has been set
    bool plugin : 1 = false;  // animates something (not a sequence or an empty tween)

    // The watched object: the one a tween with a write function moves, else the record's target.
    std::uint32_t watchIndex = 0;
    std::uint32_t watchGeneration = 0;
    void* object = nullptr;      // what write is given
    TweenWrite write = nullptr;  // null: the plugin's virtual Apply
    // Start and end values of a value tween, as the bytes of its value type.
    alignas(8) std::byte from[16] = {};
    alignas(8) std::byte to[16] = {};
};

static_assert(sizeof(TweenState) == 128, "the pass reads two cache lines a tween");
static_assert(std::is_trivially_copyable_v<TweenState>);

// Watches o (a destroyed or missing object reads gone at once).
inline void Watch(TweenState& s, const Object* o) {
    s.watching = true;
    const bool live = o && !o->IsDestroyed();
    s.watchIndex = live ? o->slotIndex() : 0;
    s.watchGeneration = live ? o->slotGeneration() : 0;
}

inline Object* Watched(const TweenState& s) { return ObjectTable::Lookup(s.watchIndex, s.watchGeneration); }

template <class V>
V LoadValue(const std::byte (&bytes)[16]) {
    static_assert(std::is_trivially_copyable_v<V> && sizeof(V) <= 16);
    V v;
    std::memcpy(static_cast<void*>(&v), bytes, sizeof(V));
    return v;
}

template <class V>
void StoreValue(std::byte (&bytes)[16], const V& v) {
    static_assert(std::is_trivially_copyable_v<V> && sizeof(V) <= 16);
    std::memcpy(bytes, static_cast<const void*>(&v), sizeof(V));
}

}  // namespace eng::detail
