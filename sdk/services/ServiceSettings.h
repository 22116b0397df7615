#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace TallowindSDK::services {

// Where the kit's services talk to: from the command line (--remote-config URL, --collector URL)
// or, for what it leaves out, from services.json in the data folder:
//   {"remoteConfigUrl": "https://...", "collectorUrl": "https://..."}
// Both are optional; an empty text counts as not given.
struct ServiceSettings {
    std::optional<std::string> remoteConfigUrl;
    std::optional<std::string> collectorUrl;

    static constexpr const char* kFileName = "services.json";

    // A missing file gives nothing; a broken one, or a field that is not a text, is logged and
    // left out.
    static ServiceSettings Load(const std::filesystem::path& file);
    // The command line's values first, then the file's.
    static ServiceSettings Resolve(const ServiceSettings& commandLine, const std::filesystem::path& file);
};

}  // namespace TallowindSDK::services
