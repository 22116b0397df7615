/*
 * Compares the doll-house prefab with the rules the game relies on and returns one line of text
 * for each breach; an empty result means the checks passed. Run loads and parses the prefab, then
 * Check indexes its objects by id and walks rooms, their pieces and the variants of each piece.
 * Findings about variants are collected across rooms and judged after the walk, since price kinds
 * and unclaimed assets can only be settled then. A broken room or piece is reported and skipped,
 * so one run shows as many problems as it can.
 */
#include "game/dollhouse/DollHouseContentCheck.h"

#include "engine/assets/Resources.h"
#include "engine/core/FieldVisitor.h"
#include "game/core/Configs.h"
#include "game/core/UserData.h"
#include "game/dollhouse/CatalogSO.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/dollhouse/ItemDollHouseSO.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <set>

namespace {

using json = nlohmann::json;

// Objects of the prefab by their local id.
void IndexIds(const json& node, std::map<std::string, const json*>& ids) {
    if (!node.is_object()) return;
    // The map points into the parsed document, which must outlive it and stay unchanged. If an id
    // occurs twice, the object visited last replaces the earlier one.
    if (auto id = node.find("id"); id != node.end() && id->is_string()) ids[id->get<std::string>()] = &node;
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const json& child : *children) IndexIds(child, ids);
    }
}

const json* ComponentOf(const json* node, const char* type) {
    // A null node is accepted, so callers can pass on the result of a failed lookup and test for
    // null once.
    if (!node || !node->contains("components")) return nullptr;
    for (const json& c : (*node)["components"]) {
        if (c.value("type", "") == type) return &c;
    }
    return nullptr;
}

std::string RefOf(const json& field) { return field.is_object() ? field.value("ref", "") : std::string(); }

std::string Str(const json& c, const char* key) {
    auto it = c.find(key);
    return it != c.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int Int(const json& c, const char* key, int fallback) {
    auto it = c.find(key);
    // A missing field and one of the wrong type both give the fallback. Callers that compare with
    // a position pass -1, which matches no position, so the absence is reported as well.
    return it != c.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

}  // namespace

std::vector<std::string> DollHouseContentCheck::Run() {
    const std::optional<std::string> text = eng::Resources::ReadText(HOUSE_PREFAB);
    if (!text) return {fmt::format("{}: the doll house is missing", HOUSE_PREFAB)};
    const json house = json::parse(*text, nullptr, false);
    if (house.is_discarded()) return {fmt::format("{}: not JSON", HOUSE_PREFAB)};
    return Check(house);
}

std::vector<std::string> DollHouseContentCheck::Check(const json& house) {
    std::vector<std::string> errors;
    const auto fail = [&](std::string line) { errors.push_back(fmt::format("{}: {}", HOUSE_PREFAB, line)); };

    std::map<std::string, const json*> ids;
    IndexIds(house, ids);
    const json* controller = ComponentOf(&house, "DollHouseController");
    if (!controller) {
        fail("no DollHouseController on the root");
        // The lists of rooms and camera stops live in this component, so without it nothing
        // further can be checked.
        return errors;
    }
    const json rooms = controller->value("ListRoom", json::array());
    const json stops = controller->value("ListDataMoveCamera", json::array());
    // A wrong count is reported, but the rooms that are listed are still checked.
    if (static_cast<int>(rooms.size()) != UserData::MAX_ROOM) {
        fail(fmt::format("{} rooms, the house has {}", rooms.size(), UserData::MAX_ROOM));
    }

    // Per category: the price kinds its variants use; variant paths claimed by pieces.
    std::map<std::string, std::set<Configs::TYPE_LOCK>> locks;
    // Declared outside the room loop, so ids are compared across rooms: pieces in different rooms
    // can share a category and therefore its unlock list.
    std::map<std::string, std::set<int>> itemIds;
    std::set<std::string> claimed;
    int lastLevel = 0;
    for (int r = 0; r < static_cast<int>(rooms.size()); ++r) {
        const auto where = [&](const std::string& what) { return fmt::format("room {}: {}", r, what); };
        // The count test comes first because indexing the map with an unknown id would insert a
        // null entry, and later tests would then take that id as present.
        const json* roomNode = ids.count(RefOf(rooms[r])) ? ids[RefOf(rooms[r])] : nullptr;
        const json* room = ComponentOf(roomNode, "RoomController");
        if (!room) {
            fail(where("ListRoom does not name a RoomController"));
            continue;
        }
        if (Int(*room, "_indexRoom", -1) != r)
            fail(where(fmt::format("says it is room {}", Int(*room, "_indexRoom", -1))));
        const int level = Int(*room, "_openLevel", 0);
        // Levels must rise strictly: after 1 and 5, another 5 is reported.
        if (level < 1 || level <= lastLevel)
            fail(where(fmt::format("opens at level {}, not after the room before", level)));
        // Updated even after a failure, so the next room is measured against this one: with 5, 3,
        // 4 only the 3 is reported.
        lastLevel = level;
        for (const char* field : {"_spriteDoll", "_icLock", "_mask", "_text", "_anim", "_canvas", "_button"}) {
            if (!ids.count(RefOf(room->value(field, json())))) fail(where(fmt::format("{} names no object", field)));
        }
        int stopsFound = 0;
        for (const json& stop : stops) {
            // Stops are matched by their room number, not by their place in the list, and counted,
            // so both a missing and a doubled stop show up below.
            if (Int(stop, "IndexRoom", -1) != r) continue;
            ++stopsFound;
            const float fov = stop.value("FOV", 0.0f);
            const json pos = stop.value("PosMoveCamera", json::array());
            if (!(fov > 0)) fail(where(fmt::format("camera stop size {}", fov)));
            // The size is tested first so that the third element exists when it is read. In front
            // of the house means a negative z.
            if (pos.size() != 3 || !(pos[2].get<float>() < 0)) fail(where("camera stop is not in front of the house"));
        }
        if (stopsFound != 1) fail(where(fmt::format("{} camera stops, one wanted", stopsFound)));

        std::set<std::string> offered;
        for (const json& c : room->value("_listCatalogInRoom", json::array())) {
            if (c.is_string()) offered.insert(c.get<std::string>());
        }
        std::set<std::string> furnished;
        const json items = room->value("_listItem", json::array());
        if (static_cast<int>(items.size()) < MIN_PIECES) fail(where(fmt::format("{} pieces", items.size())));
        for (int id = 0; id < static_cast<int>(items.size()); ++id) {
            const auto at = [&](const std::string& what) { return where(fmt::format("piece {}: {}", id, what)); };
            const json* pieceNode = ids.count(RefOf(items[id])) ? ids[RefOf(items[id])] : nullptr;
            const json* piece = ComponentOf(pieceNode, "ItemDollHouse");
            if (!piece) {
                fail(at("names no ItemDollHouse"));
                continue;
            }
            // A piece's id must equal its position in the room's list, and its room number the
            // room's own position.
            if (Int(*piece, "_id", -1) != id) fail(at(fmt::format("has Id {}", Int(*piece, "_id", -1))));
            if (Int(*piece, "_indexRooom", -1) != r) fail(at("belongs to another room"));
            const std::string catalogPath = Str(*piece, "_catalog");
            // Recorded before the category is loaded, so a category that cannot be loaded is not
            // also reported as offered without a piece.
            furnished.insert(catalogPath);
            if (!offered.count(catalogPath)) fail(at(catalogPath + " is not offered by the room's panel"));
            const auto catalog = eng::Resources::Load<CatalogSO>(catalogPath);
            if (!catalog) {
                fail(at("no category " + catalogPath));
                continue;
            }
            // The unlock list is stored under the category's name, and UserData refuses to store
            // unlocks for a nameless one.
            if (catalog->AssetName().empty()) fail(at("its category has no name"));
            std::vector<std::string> panel;
            for (const auto& v : DollHouseScene::LoadVariants(*catalog, r)) panel.push_back(v->path());
            std::vector<std::string> listed;
            for (const json& v : piece->value("_listItemDollHouseSO", json::array())) {
                // An entry that is not a string becomes an empty one instead of being left out, so
                // positions hold and the mismatch shows in the message.
                listed.push_back(v.is_string() ? v.get<std::string>() : std::string());
            }
            // Order and length count as well as content: the piece must list the same paths in the
            // same sequence as the panel loads them.
            if (listed != panel) {
                fail(at(
                    fmt::format("variants {} are not the panel's list {}", json(listed).dump(), json(panel).dump())));
            }
            if (static_cast<int>(panel.size()) < MIN_VARIANTS) fail(at(fmt::format("{} variants", panel.size())));
            // The emptiness test must come first, as an empty list has no front element to read.
            if (!listed.empty() && Str(*piece, "_itemData") != listed.front())
                fail(at("does not start on its first variant"));
            for (const auto& v : DollHouseScene::LoadVariants(*catalog, r)) {
                claimed.insert(v->path());
                locks[catalogPath].insert(v->typeLock());
                // Compared by asset name, since that is what the unlock key is built from; a
                // variant naming another category would have its unlock stored in that category's
                // list.
                if (!v->catalogSO() || v->catalogSO()->AssetName() != catalog->AssetName()) {
                    fail(at(v->path() + " names another category"));
                }
                if (v->typeLock() == Configs::TYPE_LOCK::COIN && v->requireCoin() <= 0)
                    fail(at(v->path() + " is free for coins"));
                if (!v->preview()) fail(at(v->path() + " has no picture"));
                // Unlocks are stored as bare ids per category, so two variants sharing an id would
                // unlock together.
                if (!itemIds[catalogPath].insert(v->itemID()).second) {
                    fail(at(fmt::format("{} repeats id {} of its category", v->path(), v->itemID())));
                }
            }
        }
        // The reverse of the test made for each piece: together they require the panel's
        // categories and the pieces' categories to be the same set.
        for (const std::string& c : offered) {
            if (!furnished.count(c)) fail(where(c + " is offered but no piece takes it"));
        }
    }
    for (const auto& [catalog, kinds] : locks) {
        for (Configs::TYPE_LOCK kind : {Configs::TYPE_LOCK::NONE, Configs::TYPE_LOCK::COIN, Configs::TYPE_LOCK::ADS}) {
            // The kinds were gathered over all rooms, so a category needs one variant of each kind
            // in total, not one per room.
            if (!kinds.count(kind))
                fail(fmt::format("{} has no {} variant", catalog,
                                 eng::EnumNames<Configs::TYPE_LOCK>::Get()[static_cast<std::size_t>(kind)]));
        }
    }
    // Every variant on disk belongs to some piece's list.
    for (const auto& v : eng::Resources::LoadAll<ItemDollHouseSO>(DollHouseScene::CATALOG_PATH)) {
        // Pieces skipped above claimed nothing, so one broken reference there can add lines here
        // for its variants; mend the earlier errors first.
        if (!claimed.count(v->path())) fail(v->path() + " is in no room's panel");
    }
    return errors;
}
