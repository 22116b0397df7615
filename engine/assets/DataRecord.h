#pragma once

#include "engine/core/Asset.h"

#include <string_view>

namespace eng {

class FieldVisitor;

// Declares the name a data record is known by in content ({"type": "RewardTable", ...}).
#define ENG_RECORD(Name)                                             \
public:                                                              \
    static constexpr std::string_view kTypeName = #Name;             \
    std::string_view TypeName() const override { return kTypeName; } \
                                                                     \
private:

// A record authored as data (a story, a reward table): one JSON file whose "type" names a
// registered record class and whose other keys are that class's fields.
class DataRecord : public Asset {
public:
    virtual void Fields(FieldVisitor&) {}
    std::string_view TypeName() const override { return "DataRecord"; }
};

}  // namespace eng
