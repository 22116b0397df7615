#include "sdk/TW_RemoteConfig.h"

namespace TallowindSDK {

const RemoteConfigData* TW_RemoteConfig::Find(std::string_view key) const {
    if (key.empty()) return nullptr;  // a variable without a name is no key
    for (const RemoteConfigData& d : _data) {
        if (d.VariableName == key) return &d;
    }
    return nullptr;
}

void TW_RemoteConfig::Fields(eng::FieldVisitor& v) { v("_data", _data); }

}  // namespace TallowindSDK
