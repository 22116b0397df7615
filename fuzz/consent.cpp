// consent.json as the consent service reads it at start: a kept answer is taken as it is and the
// file left alone; anything else is moved aside whole (never lost, never overwritten later) and
// consent is asked for again.
#include "FuzzSupport.h"
#include "engine/platform/FileUtil.h"
#include "sdk/services/ConsentService.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    using namespace TallowindSDK::services;
    const fs::path& dir = fuzz::Scratch("consent");
    fuzz::ClearScratch(dir);
    const fs::path file = dir / ConsentService::kAnswerFile;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << bytes;

    // A kept answer is an object with a true or false "accepted".
    std::optional<bool> kept;
    const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    if (doc.is_object() && doc.contains("accepted") && doc["accepted"].is_boolean()) kept = doc["accepted"].get<bool>();

    ConsentService consent(file, "EEA");
    if (kept) {
        FUZZ_CHECK(consent.Status() == ConsentStatus::Obtained);
        FUZZ_CHECK(consent.CanRequestAds() == *kept);
        FUZZ_CHECK(eng::FileUtil::ReadFile(file) == bytes);
        return 0;
    }
    FUZZ_CHECK(consent.Status() == ConsentStatus::Unknown);
    FUZZ_CHECK(!consent.CanRequestAds());
    FUZZ_CHECK(!fs::exists(file));
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        FUZZ_CHECK(entry.path().filename().string().starts_with("consent.json.corrupt-"));
        FUZZ_CHECK(eng::FileUtil::ReadFile(entry.path()) == bytes);
        ++aside;
    }
    FUZZ_CHECK(aside == 1);
    return 0;
}
