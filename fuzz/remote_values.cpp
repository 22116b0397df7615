// The remote-values document as a fetch from the published document reads it, with the game's
// declared keys: only values of a key's kind (numbers within 32 bits) are taken, the rest keep
// their last good value, and the saved copy is replaced only by a document that had a usable
// value and never holds a refused one.
#include "FuzzSupport.h"
#include "engine/core/MainThread.h"
#include "engine/platform/FileUtil.h"
#include "sdk/services/RemoteValuesService.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace {

using TallowindSDK::services::FetchStatus;
using TallowindSDK::services::RemoteValuesService;
using TallowindSDK::services::ValueSource;
using Kinds = std::map<std::string, RemoteValuesService::Kind, std::less<>>;

// The keys and kinds the game declares, from its remote-configuration asset.
Kinds& GameKinds() {
    static Kinds kinds;
    return kinds;
}

// The last good values every input starts from.
constexpr const char* kSaved = R"({"ads_interval": 30, "enable_flip_ad": true, "tw_note": "kept"})";

bool Fits(RemoteValuesService::Kind kind, const nlohmann::json& v) {
    switch (kind) {
        case RemoteValuesService::Kind::Bool: return v.is_boolean();
        case RemoteValuesService::Kind::Number:
            return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= INT_MIN &&
                   v.get<double>() <= INT_MAX;
        case RemoteValuesService::Kind::Text: return v.is_string();
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    const auto text = eng::FileUtil::ReadFile(WT_FUZZ_CONTENT_DIR "/RemoteConfig/RemoteConfigData.json");
    FUZZ_CHECK(text.has_value());
    const nlohmann::json asset = nlohmann::json::parse(*text);
    for (const auto& d : asset["_data"]) {
        const std::string type = d["Type"];
        GameKinds()[d["VariableName"]] = type == "BOOLEAN"  ? RemoteValuesService::Kind::Bool
                                         : type == "STRING" ? RemoteValuesService::Kind::Text
                                                            : RemoteValuesService::Kind::Number;
    }
    GameKinds()["tw_note"] = RemoteValuesService::Kind::Text;
    FUZZ_CHECK(GameKinds().at("ads_interval") == RemoteValuesService::Kind::Number);
    FUZZ_CHECK(GameKinds().at("enable_flip_ad") == RemoteValuesService::Kind::Bool);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = fuzz::Scratch("remote_values");
    fuzz::ClearScratch(dir);
    const std::filesystem::path saved = dir / "values.json", document = dir / "document.json";
    std::ofstream(saved) << kSaved;
    std::ofstream(document, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    RemoteValuesService::Options options;
    options.cacheFile = saved;
    RemoteValuesService service(options);
    service.Declare(GameKinds());
    service.SetDocumentFile(document);
    bool done = false;
    service.Fetch([&](const auto&) { done = true; });
    while (!done) {
        eng::MainThread::Drain();
        if (!done) std::this_thread::yield();
    }
    const bool fetched = service.LastFetch().status == FetchStatus::Success;
    FUZZ_CHECK(service.Activate() == fetched);

    for (const auto& [key, kind] : GameKinds()) {
        if (service.SourceOf(key) != ValueSource::Remote) continue;
        if (kind == RemoteValuesService::Kind::Number) {
            const double d = service.GetDouble(key);
            FUZZ_CHECK(std::isfinite(d) && d >= INT_MIN && d <= INT_MAX);
            FUZZ_CHECK(service.GetLong(key) >= INT_MIN && service.GetLong(key) <= INT_MAX);
        }
    }
    const auto after = eng::FileUtil::ReadFile(saved);
    FUZZ_CHECK(after.has_value());
    if (!fetched) {
        FUZZ_CHECK(*after == kSaved);
        FUZZ_CHECK(service.GetLong("ads_interval") == 30 && service.GetBool("enable_flip_ad"));
        FUZZ_CHECK(service.GetString("tw_note") == "kept");
        return 0;
    }
    const nlohmann::json copy = nlohmann::json::parse(*after, nullptr, false);
    FUZZ_CHECK(copy.is_object());
    for (const auto& [key, kind] : GameKinds()) {
        if (copy.contains(key)) FUZZ_CHECK(Fits(kind, copy[key]));
    }
    // A key the document names is kept: its new value, or its last good one when refused.
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    FUZZ_CHECK(doc.is_object());
    for (const char* key : {"ads_interval", "enable_flip_ad", "tw_note"}) {
        if (doc.contains(key)) FUZZ_CHECK(copy.contains(key));
    }
    return 0;
}
