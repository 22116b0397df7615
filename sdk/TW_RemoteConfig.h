#pragma once

#include "engine/assets/DataRecord.h"
#include "sdk/RemoteConfigData.h"

#include <string_view>
#include <utility>
#include <vector>

namespace TallowindSDK {

// Every remote variable the game may read, authored as "RemoteConfig/RemoteConfigData".
class TW_RemoteConfig : public eng::DataRecord {
    ENG_RECORD(TW_RemoteConfig)
public:
    static constexpr std::string_view ASSET_PATH = "RemoteConfig/RemoteConfigData";

    TW_RemoteConfig() = default;
    explicit TW_RemoteConfig(std::vector<RemoteConfigData> data) : _data(std::move(data)) {}

    const std::vector<RemoteConfigData>& Data() const { return _data; }
    // The first variable named key, or nullptr (always for an empty key). Valid while this record lives unchanged.
    const RemoteConfigData* Find(std::string_view key) const;

    void Fields(eng::FieldVisitor& v) override;

private:
    std::vector<RemoteConfigData> _data;
};

}  // namespace TallowindSDK
