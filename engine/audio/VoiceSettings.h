#pragma once

#include <string>

namespace eng {

// How espeak-ng speaks a line: calm and clear by default, quieter than the effects.
struct VoiceSettings {
    int rate = 150;       // words per minute; espeak's own default is 175
    int pitch = 45;       // 0-100
    int range = 35;       // pitch variation, 0-100; lower is calmer
    std::string variant;  // espeak-ng variant ("f2", "m3"), empty for the language's voice
    float peak = 0.5f;    // loudest sample
    bool operator==(const VoiceSettings&) const = default;
};

}  // namespace eng
