#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/render/AnimationEvent.h"
#include "engine/render/AnimationTrack.h"

#include <string>
#include <vector>

namespace eng {

// Keyframe tracks and events over a length of time, played once or looping.
// Content: {"_length": 1, "_loop": false, "_tracks": [...], "_events": [...]}; a length of 0
// means "up to the last key or event".
struct AnimationClip {
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // length, else the last key or event time.
    float EffectiveLength() const;
    // The clip-local time for a playhead: wrapped when looping, clamped otherwise.
    float LocalTime(float playhead) const;

    void Fields(FieldVisitor& v) {
        v("_length", length);
        v("_loop", loop);
        v("_tracks", tracks);
        v("_events", events);
    }
};

}  // namespace eng
