#pragma once

#include "engine/assets/Resources.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace eng {

class ContentErrors;

// The .json loader: a file whose top level has "type" is a data record of that registered class;
// {"objects": [...]} is a scene (loaded through the scene list, not here); anything else is a
// prefab. A prefab is checked by building it once, unwoken, when an engine is running.
class JsonAssetLoader {
public:
    enum class Kind { Prefab, Record, Scene, BuildList };

    static void Register();
    static bool Accepts(const std::type_info& type);
    static std::shared_ptr<Asset> Load(const Resources::Request& request);

    // Parses a content file; a syntax error becomes an error line naming the file.
    static std::optional<nlohmann::ordered_json> Parse(std::string_view text, const std::string& file,
                                                       ContentErrors& errors);
    static Kind Classify(const nlohmann::ordered_json& doc);
};

}  // namespace eng
