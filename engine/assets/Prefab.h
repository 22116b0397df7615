#pragma once

#include "engine/core/Asset.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace eng {

// A parsed object tree from a content file, shared and never changed; Instantiate builds objects
// from it. Prefabs come from Resources::Load<Prefab>, which checks the whole tree first.
class Prefab final : public Asset {
public:
    static constexpr std::string_view kTypeName = "Prefab";

    // file names the source in error lines ("Sets/Casual1.json").
    Prefab(std::shared_ptr<const nlohmann::ordered_json> root, std::string file);

    const nlohmann::ordered_json& root() const { return *root_; }
    const std::string& file() const { return file_; }
    // The root's name when the content gives none: the last part of the path.
    std::string defaultName() const;
    // False while its first load is still checking it; nesting such a prefab is a cycle.
    bool ready() const { return ready_; }
    void MarkReady() { ready_ = true; }

    std::string_view TypeName() const override { return kTypeName; }

private:
    std::shared_ptr<const nlohmann::ordered_json> root_;
    std::string file_;
    bool ready_ = false;
};

}  // namespace eng
