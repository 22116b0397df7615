#pragma once

#include <string>
#include <string_view>
#include <vector>

// The rooms holding a doll photograph, in the order the dolls were placed, as kept in
// "/listDollData.json": {"ListIndexDollInRoom":[0,3,5]}.
struct DataDollInIndexRoom {
    std::vector<int> ListIndexDollInRoom;

    std::string ToJson() const;
    // Nothing is thrown; see MyJson::FromJson.
    static DataDollInIndexRoom FromJson(std::string_view text, bool& clean);
};
