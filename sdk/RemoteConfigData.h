#pragma once

#include "engine/core/FieldVisitor.h"

#include <string>

namespace TallowindSDK {

// How a remote variable is read from the service and kept in the preference store.
enum class DATA_TYPE { NUMBER = 0, BOOLEAN = 1, STRING = 2 };

// One remote variable: its key (also its preference key), its type and the default the getters
// use until a fetched value has been stored.
struct RemoteConfigData {
    std::string VariableName;
    DATA_TYPE Type = DATA_TYPE::NUMBER;
    // An integer literal for NUMBER, "true" (any case) or anything else for BOOLEAN, any text for STRING.
    std::string DefaultValue;

    void Fields(eng::FieldVisitor& v);
};

}  // namespace TallowindSDK

ENG_ENUM_NAMES(TallowindSDK::DATA_TYPE, "NUMBER", "BOOLEAN", "STRING");
