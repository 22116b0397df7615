/*
 * Runs the content check on the shipped doll house, which must give no errors, and then on copies
 * that each carry one deliberate fault. The helpers find a node or component inside the prefab
 * JSON and return it by reference, so a case can edit the tree in place. Each fault must be
 * reported by a message naming it.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/Resources.h"
#include "game/dollhouse/DollHouseContentCheck.h"

#include <functional>
#include <string>

namespace {

using json = nlohmann::json;

// An unknown id records a failure and returns a shared placeholder, so a chained lookup still has
// something valid to refer to and the test ends with a readable message.
json& Child(json& node, const std::string& id) {
    for (json& c : node["children"]) {
        if (c.value("id", "") == id) return c;
    }
    ADD_FAILURE() << "no child " << id;
    static json none;
    return none;
}

// Returns the first component of that type, with the same fallback as Child.
json& Component(json& node, const std::string& type) {
    for (json& c : node["components"]) {
        if (c.value("type", "") == type) return c;
    }
    ADD_FAILURE() << "no component " << type;
    static json none;
    return none;
}

TEST(DollHouseContentTest, TheHouseHoldsTogetherAndEachKindOfFaultIsNamed) {
    RegisterAllTypes();
    // The root is set and cached resources are dropped before the check reads anything.
    eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
    eng::Resources::Clear();
    const std::vector<std::string> clean = DollHouseContentCheck::Run();
    EXPECT_TRUE(clean.empty()) << json(clean).dump(1);

    const json house = json::parse(*eng::Resources::ReadText(DollHouseContentCheck::HOUSE_PREFAB));
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;
        const char* reported;
    };
    // Each edit touches one rule. Erasing one of room 1's four pieces, for example, must yield
    // "room 1: 3 pieces".
    const Case cases[] = {
        {"two variants swapped",
         [](json& h) {
             json& piece = Component(Child(Child(h, "room2"), "room2_item1"), "ItemDollHouse");
             std::swap(piece["_listItemDollHouseSO"][1], piece["_listItemDollHouseSO"][2]);
         },
         "room 2: piece 1: variants"},
        {"a piece's Id not its place",
         [](json& h) { Component(Child(Child(h, "room0"), "room0_item3"), "ItemDollHouse")["_id"] = 1; },
         "room 0: piece 3: has Id 1"},
        {"a room without its camera stop",
         [](json& h) { Component(h, "DollHouseController")["ListDataMoveCamera"].erase(4); }, "room 4: 0 camera stops"},
        {"rooms out of level order", [](json& h) { Component(Child(h, "room3"), "RoomController")["_openLevel"] = 3; },
         "room 3: opens at level 3"},
        {"a piece in a category its panel does not offer",
         [](json& h) { Component(Child(h, "room5"), "RoomController")["_listCatalogInRoom"].erase(0); },
         "is not offered by the room's panel"},
        {"a room with too few pieces",
         [](json& h) { Component(Child(h, "room1"), "RoomController")["_listItem"].erase(3); }, "room 1: 3 pieces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps faults from adding up.
        json broken = house;
        c.breakIt(broken);
        const std::vector<std::string> errors = DollHouseContentCheck::Check(broken);
        bool named = false;
        // One fault may cause several messages, so a single match is enough.
        for (const std::string& e : errors) named = named || e.find(c.reported) != std::string::npos;
        EXPECT_TRUE(named) << json(errors).dump(1);
    }
}

}  // namespace
