/*
 * Gathers faults in the battle's themes and spoken lines as text, adding to one shared list
 * instead of stopping at the first. Run asks ThemePictureCount how far the draw reaches, then
 * passes the list through CheckTheme for the theme indexes and CheckLine for both speakers. The
 * picture count and a set's contents come from raw JSON: WalkObjects goes through a tree and opens
 * nested prefabs by way of ReadJson. Theme and line records are loaded through eng::Resources, so
 * its content root must be set before Run is called.
 */
#include "game/battle/BattleContentCheck.h"

#include "engine/assets/ContentErrors.h"
#include "engine/assets/ContentSceneLoader.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "game/battle/BattleDialogSO.h"
#include "game/battle/ThemeDataSO.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <set>

namespace {

using nlohmann::ordered_json;

// Compared with a scene's buildIndex, not with its position in the build list.
constexpr int BATTLE_SCENE_INDEX = 2;

// A missing file and malformed JSON both give nullopt: parsing runs without exceptions and yields
// a discarded value on error. The ordered type keeps keys in file order, which CountThemePictures
// needs to tell which override is last.
std::optional<ordered_json> ReadJson(const std::string& path) {
    const auto text = eng::Resources::ReadText(path + ".json");
    if (!text) return std::nullopt;
    ordered_json doc = ordered_json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

// An object's component list, or an empty one.
const ordered_json& Components(const ordered_json& obj) {
    // Static, because the function returns a reference and a local array would be gone by the time
    // the caller reads it.
    static const ordered_json none = ordered_json::array();
    const auto it = obj.find("components");
    return it != obj.end() && it->is_array() ? *it : none;
}

// Every object of a content tree, nested prefab instances opened in place (before the
// instance's own overrides, which are visited after it).
void WalkObjects(const ordered_json& node, std::set<std::string>& open,
                 const std::function<void(const ordered_json&)>& visit) {
    if (node.is_array()) {
        for (const auto& child : node) WalkObjects(child, open, visit);
        return;
    }
    if (!node.is_object()) return;
    if (node.contains("prefab") && node["prefab"].is_string()) {
        const std::string path = node["prefab"].get<std::string>();
        // `open` holds the prefabs on the current branch, so a prefab that contains itself is not
        // opened again and the walk ends. The erase afterwards lets a sibling instance of the same
        // prefab be opened too, and its objects are then visited once per instance.
        if (open.insert(path).second) {
            if (auto nested = ReadJson(path)) WalkObjects(*nested, open, visit);
            open.erase(path);
        }
    }
    visit(node);
    for (const char* key : {"objects", "children"}) {
        if (node.contains(key)) WalkObjects(node[key], open, visit);
    }
}

// The last `_listTheme` a tree writes: a component's own field or an instance's override.
int CountThemePictures(const ordered_json& scene) {
    // Stays -1 when no list is found, which Run treats differently from a list that is there but
    // empty (0).
    int count = -1;
    std::set<std::string> open;
    WalkObjects(scene, open, [&](const ordered_json& obj) {
        for (const auto& c : Components(obj)) {
            if (c.is_object() && c.value("type", "") == "ThemeRandomize" && c.contains("_listTheme") &&
                c["_listTheme"].is_array())
                count = static_cast<int>(c["_listTheme"].size());
        }
        if (obj.contains("overrides") && obj["overrides"].is_object()) {
            for (const auto& [where, change] : obj["overrides"].items()) {
                if (!change.is_object() || !change.contains("components") || !change["components"].is_object())
                    continue;
                for (const auto& [which, fields] : change["components"].items()) {
                    // A prefix test, so a key with something after the type name matches as well.
                    // The object address in `where` plays no part.
                    if (which.rfind("ThemeRandomize", 0) == 0 && fields.is_object() && fields.contains("_listTheme") &&
                        fields["_listTheme"].is_array())
                        count = static_cast<int>(fields["_listTheme"].size());
                }
            }
        }
    });
    return count;
}

// What CheckTheme keeps of a set until the whole list is read, because a half set may name a
// partner that comes later in the list.
struct SetInfo {
    std::string name;
    bool isHalf = false;
    std::string partner;
};

// A missing or unloadable record ends the check of this theme, since nothing further could be read
// from it. Later faults add up, so one run can report several for one theme.
void CheckTheme(int index, std::vector<std::string>& faults) {
    const std::string path = ThemeDataSO::PathOf(index);
    if (!eng::Resources::Exists(path)) {
        faults.push_back(fmt::format("{}: missing; the draw can pick theme {}", path, index));
        return;
    }
    const auto theme = eng::Resources::Load<ThemeDataSO>(path);
    if (!theme) {
        faults.push_back(fmt::format("{}: not a theme record", path));
        return;
    }
    if (!theme->Bg()) faults.push_back(fmt::format("{}: no background (_bg)", path));
    if (!theme->Preview()) faults.push_back(fmt::format("{}: no outfit preview (_preview)", path));
    if (theme->ItemSets().empty()) faults.push_back(fmt::format("{}: no item sets (_itemSets)", path));

    std::vector<SetInfo> sets;
    for (std::size_t k = 0; k < theme->ItemSets().size(); ++k) {
        const auto& prefab = theme->ItemSets()[k];
        if (!prefab) {
            faults.push_back(fmt::format("{}: _itemSets/{} is missing", path, k));
            continue;
        }
        const ordered_json& root = prefab->root();
        const ordered_json* itemSets = nullptr;
        for (const auto& c : Components(root)) {
            if (c.is_object() && c.value("type", "") == "ItemSets") itemSets = &c;
        }
        if (!itemSets) {
            faults.push_back(fmt::format("{}: set {} has no ItemSets", path, prefab->path()));
            // A set skipped here does not enter `sets`, so a half set that names it as partner is
            // reported too.
            continue;
        }
        int items = 0;
        std::set<std::string> open;
        WalkObjects(root, open, [&](const ordered_json& obj) {
            for (const auto& c : Components(obj))
                if (c.is_object() && c.value("type", "") == "ItemWearable") ++items;
        });
        if (items == 0) faults.push_back(fmt::format("{}: set {} has no items", path, prefab->path()));
        sets.push_back({root.value("name", prefab->defaultName()), itemSets->value("_isHalfSet", false),
                        itemSets->value("_otherSets", std::string())});
    }
    for (const SetInfo& set : sets) {
        // A half set with an empty partner name passes; just a name that leads nowhere is a fault.
        if (!set.isHalf || set.partner.empty()) continue;
        bool found = false;
        // The address test keeps a set from being its own partner, while a different set of the
        // same name still counts.
        for (const SetInfo& other : sets) found |= other.name == set.partner && &other != &set;
        if (!found)
            faults.push_back(
                fmt::format("{}: half set '{}' names the partner '{}', which is not one of the theme's sets", path,
                            set.name, set.partner));
    }
}

void CheckLine(bool isPlayer, int set, std::vector<std::string>& faults) {
    const std::string path = BattleDialogSO::PathOf(isPlayer, set);
    if (!eng::Resources::Exists(path)) {
        faults.push_back(fmt::format("{}: missing", path));
        return;
    }
    const auto line = eng::Resources::Load<BattleDialogSO>(path);
    if (!line) {
        faults.push_back(fmt::format("{}: not a battle line record", path));
        return;
    }
    // A wrong speaker flag does not end the check; texts and voices are still looked at.
    if (line->IsPlayer() != isPlayer)
        faults.push_back(fmt::format("{}: _isPlayer should be {}", path, isPlayer ? "true" : "false"));
    // A short list counts as missing entries: two texts for four languages give faults for
    // languages 2 and 3. The size tests come first so that the index after them is within range.
    for (int lang = 0; lang < BattleContentCheck::LANGUAGE_COUNT; ++lang) {
        if (lang >= static_cast<int>(line->TextData().size()) || line->TextData()[lang].empty())
            faults.push_back(fmt::format("{}: no text for language {}", path, lang));
        if (lang >= static_cast<int>(line->AudioClipData().size()) || !line->AudioClipData()[lang] ||
            line->AudioClipData()[lang]->length() <= 0.0)
            faults.push_back(fmt::format("{}: no voice for language {}", path, lang));
    }
}

}  // namespace

// Gives -1 also when the build list or the scene file cannot be read, or no scene has the battle's
// build index.
int BattleContentCheck::ThemePictureCount() {
    eng::ContentErrors errors;
    const auto scenes = eng::ContentSceneLoader::ReadBuildList(eng::Resources::contentRoot(), errors);
    if (!scenes) return -1;
    for (const auto& scene : *scenes) {
        if (scene.buildIndex != BATTLE_SCENE_INDEX) continue;
        const auto doc = ReadJson(scene.path);
        return doc ? CountThemePictures(*doc) : -1;
    }
    return -1;
}

std::vector<std::string> BattleContentCheck::Run() {
    std::vector<std::string> faults;
    const int pictures = ThemePictureCount();
    int themes = pictures;
    if (pictures < 0) {
        // Counts records without a gap from 0 and stops at the first one missing.
        themes = 0;
        while (eng::Resources::Exists(ThemeDataSO::PathOf(themes))) ++themes;
    } else if (pictures < MIN_THEMES) {
        faults.push_back(fmt::format("battle: the draw needs at least {} theme pictures, the Battle scene has {}",
                                     MIN_THEMES, pictures));
    }
    // The minimum applies even when fewer are found: 5 pictures still check themes 0 to 7, and 10
    // pictures check 0 to 9. With no picture list and record 4 missing, the count stops at 4, yet
    // theme 4 is reported because the loop goes on to 7.
    for (int i = 0; i < std::max(themes, MIN_THEMES); ++i) CheckTheme(i, faults);
    for (bool isPlayer : {false, true}) {
        for (int set = 1; set <= BattleDialogSO::SET_COUNT; ++set) CheckLine(isPlayer, set, faults);
    }
    return faults;
}
