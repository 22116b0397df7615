#pragma once

#include "engine/assets/JsonFieldReader.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace eng {

class ContentErrors;
class GameObject;

// Writes a live subtree as an object node that ObjectTreeBuilder reads back: that is how objects
// are copied. References inside the subtree become local ids; references beyond it and every
// asset go into the side tables, so the copy points at the very same objects and assets.
class ObjectTreeWriter {
public:
    // Nothing (and errors) when a component cannot be made again from its type name.
    static std::optional<nlohmann::ordered_json> Write(GameObject* root, CopyTables& tables, ContentErrors& errors,
                                                       const std::string& file);
};

}  // namespace eng
