#pragma once

#include "game/dollhouse/SaveItemDataDollHouse.h"

#include <string>
#include <string_view>
#include <vector>

// The furniture placements as kept in "/configItem.json":
// {"ListDataToJson":[{"Id":2,"IdSprite":1,"IdRoom":0}]}.
struct MyJson {
    std::vector<SaveItemDataDollHouse> ListDataToJson;

    std::string ToJson() const;
    // Nothing is thrown. Unreadable text gives an empty list; a readable list keeps its entries up
    // to the first one that is not a placement. `clean` tells whether the text was a whole record.
    static MyJson FromJson(std::string_view text, bool& clean);
};
