/*
 * Reads the service addresses from a JSON file and lets the command line's values take precedence
 * over them. Resolve calls Load, and both pass each text through NonEmpty, so an empty string
 * leaves its field unset. The caller gets no error: a file that cannot be read or parsed gives a
 * result with both fields unset.
 */
#include "sdk/services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <nlohmann/json.hpp>

namespace TallowindSDK::services {

namespace {

std::optional<std::string> NonEmpty(const std::optional<std::string>& s) { return s && !s->empty() ? s : std::nullopt; }

}  // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& file) {
    ServiceSettings out;
    const auto text = eng::FileUtil::ReadFile(file);
    if (!text) return out;
    // The false turns parse exceptions off: broken text comes back as a discarded value, which has
    // to be caught before the loop.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        eng::Log::Warning("services: {} is not a JSON object; ignoring it", file.string());
        return out;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        std::optional<std::string>* field = it.key() == "remoteConfigUrl" ? &out.remoteConfigUrl
                                            : it.key() == "collectorUrl"  ? &out.collectorUrl
                                                                          : nullptr;
        if (!field) {
            eng::Log::Warning("services: {}: unknown setting '{}' ignored", file.string(), it.key());
        } else if (!it.value().is_string()) {
            eng::Log::Warning("services: {}: '{}' is not a text; ignored", file.string(), it.key());
        } else {
            *field = NonEmpty(it.value().get<std::string>());
        }
    }
    return out;
}

ServiceSettings ServiceSettings::Resolve(const ServiceSettings& commandLine, const std::filesystem::path& file) {
    const ServiceSettings fromFile = Load(file);
    ServiceSettings out;
    // Each field is chosen on its own: with only a collector given on the command line,
    // remoteConfigUrl still comes from the file.
    out.remoteConfigUrl =
        NonEmpty(commandLine.remoteConfigUrl) ? NonEmpty(commandLine.remoteConfigUrl) : fromFile.remoteConfigUrl;
    out.collectorUrl = NonEmpty(commandLine.collectorUrl) ? NonEmpty(commandLine.collectorUrl) : fromFile.collectorUrl;
    return out;
}

}  // namespace TallowindSDK::services
