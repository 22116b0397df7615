#pragma once

#include "engine/audio/PcmBuffer.h"
#include "engine/audio/VoiceSettings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class AudioClip;

// Spoken lines from espeak-ng. Each line is kept in the data folder (voices/<key>.wav, the key
// made from the language, the voice settings and the text), so it is synthesized once and read
// from the file afterwards. espeak-ng is not thread-safe: every use goes through one lock.
class VoiceSynth {
public:
    using Settings = VoiceSettings;

    // Languages the game speaks: "en", "vi", "ru", "es" (a region such as "en-US" is ignored).
    // Anything else is logged and spoken as English.
    static std::string VoiceName(std::string_view language);

    // Main thread. Never null: a line that cannot be spoken is logged and gives a silent clip.
    static std::shared_ptr<AudioClip> Synthesize(std::string_view text, std::string_view language,
                                                 const Settings& settings = {});

    // Synthesizes (or reads the cached file) on a worker thread, then calls `done` with the clip
    // on the main thread, through MainThread::Post.
    using Done = std::function<void(std::shared_ptr<AudioClip>)>;
    static void SynthesizeAsync(std::string text, std::string language, Done done, Settings settings = {});

    // Where the line is cached (main thread: it asks the data folder).
    static std::filesystem::path CachePath(std::string_view text, std::string_view language,
                                           const Settings& settings = {});

    // espeak-ng's output for the line, at its own rate, uncached. Any thread.
    static std::optional<PcmBuffer> Render(std::string_view text, std::string_view language, const Settings& settings,
                                           std::string& error);
};

}  // namespace eng
