/*
 * Turns the furniture placements and the list of rooms with a doll into JSON text and back.
 * Reading never throws on malformed text: it reports through `clean` whether the whole text was a
 * valid record, and returns the entries read before the first bad one. A caller must therefore
 * check `clean` before trusting the result to be complete.
 */
#include "game/dollhouse/DataDollInIndexRoom.h"
#include "game/dollhouse/MyJson.h"

#include <nlohmann/json.hpp>

namespace {

using ordered = nlohmann::ordered_json;

// The array under `key` of a parsed object, or null (and not clean) when the text is no such record.
const nlohmann::json* ListOf(const nlohmann::json& root, const char* key) {
    // Text that does not parse gives a discarded value, which is not an object, so syntax errors
    // end here too. The returned pointer points into `root`, which must outlive it.
    if (!root.is_object()) return nullptr;
    const auto it = root.find(key);
    return it != root.end() && it->is_array() ? &*it : nullptr;
}

// True for 3 but not for 3.0 or "3", so neither is quietly converted.
bool IsInt(const nlohmann::json& j) { return j.is_number_integer(); }

}  // namespace

std::string MyJson::ToJson() const {
    // The ordered type writes keys in the order they are added; the plain json type would sort
    // them by name.
    ordered list = ordered::array();
    for (const SaveItemDataDollHouse& e : ListDataToJson) {
        ordered entry;
        entry["Id"] = e.Id;
        entry["IdSprite"] = e.IdSprite;
        entry["IdRoom"] = e.IdRoom;
        list.push_back(std::move(entry));
    }
    ordered root;
    root["ListDataToJson"] = std::move(list);
    return root.dump();
}

MyJson MyJson::FromJson(std::string_view text, bool& clean) {
    MyJson out;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json* list = ListOf(root, "ListDataToJson");
    clean = list != nullptr;
    if (!list) return out;
    for (const nlohmann::json& e : *list) {
        // An entry needs exactly these three integer keys; a fourth key counts as damage just as a
        // missing one does. An empty list is still clean.
        const bool whole = e.is_object() && e.size() == 3 && e.contains("Id") && IsInt(e["Id"]) &&
                           e.contains("IdSprite") && IsInt(e["IdSprite"]) && e.contains("IdRoom") && IsInt(e["IdRoom"]);
        if (!whole) {
            clean = false;
            break;
        }
        out.ListDataToJson.emplace_back(e["Id"].get<int>(), e["IdSprite"].get<int>(), e["IdRoom"].get<int>());
    }
    return out;
}

std::string DataDollInIndexRoom::ToJson() const {
    ordered root;
    // The array order carries meaning, as the controller takes the front as the oldest doll:
    // [4,1,2] means room 4 gives way first.
    root["ListIndexDollInRoom"] = ListIndexDollInRoom;
    return root.dump();
}

DataDollInIndexRoom DataDollInIndexRoom::FromJson(std::string_view text, bool& clean) {
    DataDollInIndexRoom out;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json* list = ListOf(root, "ListIndexDollInRoom");
    clean = list != nullptr;
    if (!list) return out;
    for (const nlohmann::json& e : *list) {
        if (!IsInt(e)) {
            clean = false;
            break;
        }
        out.ListIndexDollInRoom.push_back(e.get<int>());
    }
    return out;
}
