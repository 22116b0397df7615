#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/FieldVisitor.h"

#include <memory>
#include <string>

// One speech-bubble line in one language: its text and its voice clip (or none).
struct LocalizeInfo {
    std::string TextData;
    std::shared_ptr<eng::AudioClip> AudioData;

    void Fields(eng::FieldVisitor& v) {
        v("TextData", TextData);
        v("AudioData", AudioData);
    }
};
