#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The named sorting layers, drawn in list order ("Default" always exists, id 0). Ids stay fixed
// when the list is reordered, so stored ids keep their layer.
class SortingLayers {
public:
    struct Layer {
        int id;
        std::string name;
    };

    static std::vector<Layer> layers();
    // 0 (and a log line) for an unknown name.
    static int IdOf(std::string_view name);
    static std::optional<int> FindId(std::string_view name);
    // "Default" for an unknown id.
    static std::string NameOf(int id);
    // The layer's place in the list; unknown ids sort with Default.
    static int Order(int id);
    // Appends a layer (or finds it); returns its id.
    static int Add(std::string_view name);
    // Sets the list order; names not yet known are added, known layers missing from the list
    // keep their ids and go to the end. "Default" is put first when the list omits it.
    static void Configure(const std::vector<std::string>& names);
    // ["Default", "Background", ...] or {"layers": [...]}; false (and a log line) otherwise.
    static bool Configure(const nlohmann::json& json);
    // Reads the list from a content file when there is one (a missing file changes nothing);
    // false, with a log line, for a broken one.
    static bool LoadFromContent(std::string_view file = kContentFile);
    static constexpr std::string_view kContentFile = "data/settings/sorting_layers.json";
    // Back to just "Default".
    static void Reset();
};

}  // namespace eng
