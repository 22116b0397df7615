/*
 * Keeps a parsed tree with its source file and derives a fallback name from the path.
 */
#include "engine/assets/Prefab.h"

#include <nlohmann/json.hpp>

namespace eng {

Prefab::Prefab(std::shared_ptr<const nlohmann::ordered_json> root, std::string file)
    : root_(std::move(root)), file_(std::move(file)) {}

std::string Prefab::defaultName() const {
    const std::string& p = path().empty() ? file_ : path();
    // Without a slash, npos + 1 wraps to 0 and the whole string is kept.
    std::string name = p.substr(p.find_last_of('/') + 1);
    if (name.ends_with(".json")) name.resize(name.size() - 5);
    return name.empty() ? "GameObject" : name;
}

}  // namespace eng
