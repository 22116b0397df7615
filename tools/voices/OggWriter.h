#pragma once

#include "engine/audio/PcmBuffer.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace voices {

// The comments a clip carries, so a later run can tell whether it still speaks its text.
using Tags = std::map<std::string, std::string>;

// Mono Ogg Vorbis at the buffer's own rate (VBR quality 0..1). Written next to the target and
// renamed over it, so a failed run never leaves half a clip. False and the reason in `error`.
bool WriteOgg(const eng::PcmBuffer& pcm, float quality, const Tags& tags, const std::filesystem::path& file,
              std::string& error);

// The comments of an Ogg Vorbis file, or nothing when it cannot be read.
std::optional<Tags> ReadOggTags(const std::filesystem::path& file);

}  // namespace voices
