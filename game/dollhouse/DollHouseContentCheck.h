#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// What the doll house's content must hold together beyond loading: every room with its level,
// camera stop and pieces, every piece with Id = its place and, as its variants, exactly the
// panel's list for its room and category, and every category with variants of every price kind.
// Reads the variants through Resources (its content root must be set). One line per fault.
class DollHouseContentCheck {
public:
    static constexpr const char* HOUSE_PREFAB = "prefabs/main/DollHouse.json";
    static constexpr int MIN_PIECES = 4;
    static constexpr int MIN_VARIANTS = 4;

    // The house prefab as found in the content.
    static std::vector<std::string> Run();
    // A house prefab's JSON.
    static std::vector<std::string> Check(const nlohmann::json& house);
};
