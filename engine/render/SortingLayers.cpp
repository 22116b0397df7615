/*
 * Holds the ordered list of sorting layers, where a layer's position decides drawing order and its
 * id stays the same however the list is rearranged. Lookups scan the list from the front.
 * LoadFromContent reads and parses a file, the JSON overload of Configure turns it into names, and
 * the overload taking names rebuilds the list in one step at the end, so input refused earlier
 * leaves the current layers as they were.
 */
#include "engine/render/SortingLayers.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace eng {

namespace {
struct Registry {
    std::vector<SortingLayers::Layer> list{{0, "Default"}};
    // Id 0 belongs to "Default", so added layers are numbered from 1.
    int nextId = 1;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

std::vector<SortingLayers::Layer> SortingLayers::layers() { return R().list; }

std::optional<int> SortingLayers::FindId(std::string_view name) {
    for (const Layer& l : R().list) {
        if (l.name == name) return l.id;
    }
    return std::nullopt;
}

int SortingLayers::IdOf(std::string_view name) {
    if (auto id = FindId(name)) return *id;
    Log::Warning("Unknown sorting layer '{}'; using Default", name);
    return 0;
}

std::string SortingLayers::NameOf(int id) {
    for (const Layer& l : R().list) {
        if (l.id == id) return l.name;
    }
    return "Default";
}

// Turns an id into its index in the list. With the order "Back", "Default", "Front", id 0 gives 1,
// and so does an id that no layer has, because the second loop looks for Default's place.
int SortingLayers::Order(int id) {
    const auto& list = R().list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == 0) return static_cast<int>(i);
    }
    return 0;
}

int SortingLayers::Add(std::string_view name) {
    if (auto id = FindId(name)) return *id;
    if (name.empty()) {
        Log::Warning("A sorting layer needs a name; using Default");
        return 0;
    }
    Registry& r = R();
    r.list.push_back({r.nextId, std::string(name)});
    // The id is returned and then advanced, so the next new layer gets a different one.
    return r.nextId++;
}

void SortingLayers::Configure(const std::vector<std::string>& names) {
    Registry& r = R();
    std::vector<Layer> ordered;
    // Moves one name to the next place in the new order: a known layer keeps its id, an unknown
    // one takes a fresh id, and a repeated name is dropped.
    auto take = [&](std::string_view name) {
        if (std::any_of(ordered.begin(), ordered.end(), [&](const Layer& l) { return l.name == name; })) {
            Log::Warning("Sorting layer '{}' is listed twice; the first place counts", name);
            return;
        }
        auto it = std::find_if(r.list.begin(), r.list.end(), [&](const Layer& l) { return l.name == name; });
        if (it != r.list.end())
            ordered.push_back(*it);
        else
            ordered.push_back({r.nextId++, std::string(name)});
    };
    if (std::find(names.begin(), names.end(), "Default") == names.end()) take("Default");
    for (const std::string& n : names) {
        if (n.empty()) {
            Log::Warning("Skipping a sorting layer without a name");
            continue;
        }
        take(n);
    }
    // Known layers that were not named follow in their old order. From Default 0, A 1, B 2, the
    // names B and C give Default 0, B 2, C 3, A 1.
    for (const Layer& l : r.list) {
        if (std::none_of(ordered.begin(), ordered.end(), [&](const Layer& o) { return o.id == l.id; }))
            ordered.push_back(l);
    }
    r.list = std::move(ordered);
}

bool SortingLayers::Configure(const nlohmann::json& json) {
    const nlohmann::json* list = &json;
    if (json.is_object() && json.contains("layers")) list = &json["layers"];
    if (!list->is_array()) {
        Log::Error("Sorting layers must be a list of names");
        return false;
    }
    // Names are gathered before any is applied, so one entry that is not a string rejects the
    // whole list.
    std::vector<std::string> names;
    for (const auto& n : *list) {
        if (!n.is_string()) {
            Log::Error("Sorting layers must be a list of names; found {}", n.dump());
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    Configure(names);
    return true;
}

bool SortingLayers::LoadFromContent(std::string_view file) {
    const auto path = Resources::FileFor(file);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return false;
    const auto text = Resources::ReadText(file);
    if (!text) return false;
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        Log::Error("Sorting layers: {} is not valid JSON", path->string());
        return false;
    }
    if (!Configure(json)) {
        Log::Error("Sorting layers: {} was not used", path->string());
        return false;
    }
    return true;
}

// Numbering starts again at 1 too, so an id stored before a reset can later belong to a different
// layer.
void SortingLayers::Reset() { R() = Registry{}; }

}  // namespace eng
