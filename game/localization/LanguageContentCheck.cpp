/*
 * Gathers faults about missing translations as lines of text, in two passes over the content
 * folder. The first turns the parsed rows of the label table into JSON lists; the second reads the
 * sorted JSON files, checking each document's root as a record and then walking its tree for
 * objects with components. Both passes use one Checker, which appends to a single fault vector,
 * and the per-language lists go through the same PerLanguage test.
 */
#include "game/localization/LanguageContentCheck.h"

#include "engine/platform/FileUtil.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"
#include "game/battle/BattleUI.h"
#include "game/localization/Localization.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Indexed by language id, so the order must match the ids Localization hands out: 0 English, 1
// Vietnamese, 2 Russian, 3 Spanish.
constexpr std::array<std::string_view, LanguageContentCheck::LANGUAGE_COUNT> kLanguages{"English", "Vietnamese",
                                                                                        "Russian", "Spanish"};
// Written in capitals because IsHolder upper-cases a name before searching here.
constexpr std::array<std::string_view, LanguageContentCheck::LANGUAGE_COUNT> kHolders{"EN", "VI", "RU", "ES"};
// The engine's showcase, reached only with --scene Demo.
constexpr std::string_view kShowcase = "scenes/Demo.json";

// Latin (with the Vietnamese letters) and Cyrillic letters: a text with none reads the same in
// every language.
bool HasLetter(std::string_view text) {
    // Tags are stripped first, so letters inside markup don't make a bare number count as text.
    for (const char32_t c : eng::Utf8::Decode(eng::RichText::StripTags(text))) {
        // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented
        // Latin letters.
        const bool latin = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
                           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF);
        if (latin || (c >= 0x400 && c <= 0x52F)) return true;
    }
    return false;
}

// The whole name must match in any case: "en" is a holder, "EN_Title" is not.
bool IsHolder(const json& node) {
    const auto name = node.find("name");
    if (name == node.end() || !name->is_string()) return false;
    std::string upper = name->get<std::string>();
    // Taking unsigned char keeps toupper defined for the bytes of non-ASCII names, which may be
    // negative as plain char.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return std::find(kHolders.begin(), kHolders.end(), upper) != kHolders.end();
}

std::string TextOf(const json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

// Carries the fault list through the recursion. It holds only a reference, so the vector must
// outlive it.
class Checker {
public:
    explicit Checker(std::vector<std::string>& faults) : faults_(faults) {}

    // A per-language list: one fault for each language without a text.
    void PerLanguage(const json* list, const std::string& where, std::string_view what, const char* member = nullptr) {
        // A null list, a short list, an entry of the wrong type and an empty string all end as
        // empty text. A list with two good texts therefore gives two faults, for Russian and
        // Spanish.
        for (int lang = 0; lang < LanguageContentCheck::LANGUAGE_COUNT; ++lang) {
            std::string text;
            if (list && list->is_array() && lang < static_cast<int>(list->size())) {
                const json& entry = (*list)[static_cast<std::size_t>(lang)];
                text =
                    member ? (entry.is_object() ? TextOf(entry.value(member, json())) : std::string()) : TextOf(entry);
            }
            if (text.empty()) faults_.push_back(fmt::format("{}: {} has no text in {}", where, what, kLanguages[lang]));
        }
    }

    // Looks at the document's root only; its "type" decides where the list is. Entries of
    // LocalizeSO are objects holding "TextData", while StaticTextSO has plain strings under that
    // key.
    void Record(const json& doc, const std::string& file) {
        if (!doc.is_object()) return;
        const std::string type = TextOf(doc.value("type", json()));
        if (type == "LocalizeSO") {
            const auto it = doc.find("_listLocalizeInfo");
            PerLanguage(it == doc.end() ? nullptr : &*it, file, "the line", "TextData");
        } else if (type == "StaticTextSO") {
            const auto it = doc.find("TextData");
            PerLanguage(it == doc.end() ? nullptr : &*it, file, "the fixed text");
        }
    }

    // Descends through arrays and objects, building a path such as "/Canvas/Title" for the fault
    // lines. The holder flag passes downwards only, so siblings of a holder are still checked.
    void Walk(const json& node, const std::string& file, const std::string& path, bool underHolder) {
        if (node.is_array()) {
            for (const json& v : node) Walk(v, file, path, underHolder);
            return;
        }
        if (!node.is_object()) return;
        std::string here = path;
        const auto comps = node.find("components");
        const bool isObject = comps != node.end() && comps->is_array();
        if (node.contains("name") || isObject) here = path + "/" + TextOf(node.value("name", json("?")));
        // Worked out before Components runs, so a holder's own texts are exempt along with those
        // below it.
        const bool holder = underHolder || IsHolder(node);
        if (isObject) Components(*comps, file, here, holder);
        for (const auto& [key, value] : node.items()) {
            // Components were handled just above, and "overrides" is not descended into.
            if (key != "components" && key != "overrides") Walk(value, file, here, holder);
        }
    }

private:
    void Components(const json& comps, const std::string& file, const std::string& path, bool underHolder) {
        // Needs its own pass: the localised component may stand after the Text in the list. It
        // exempts texts on this object only, not on its children.
        bool relabelled = false;
        for (const json& c : comps) {
            const std::string type = c.is_object() ? TextOf(c.value("type", json())) : std::string();
            relabelled = relabelled || type == "UITextLanguage" || type == "StaticText";
        }
        const std::string where = fmt::format("{}: {}", file, path);
        for (const json& c : comps) {
            if (!c.is_object()) continue;
            const std::string type = TextOf(c.value("type", json()));
            if (type == "Text" && !relabelled && !underHolder) {
                const std::string text = TextOf(c.value("_text", json()));
                if (HasLetter(text) && text != LanguageContentCheck::GAME_NAME && text != BattleUI::PLAYER_NAME)
                    faults_.push_back(fmt::format("{}: \"{}\" is shown in one language only", where, text));
            } else if (type == "ItemSets") {
                const auto it = c.find("_catalogNameData");
                PerLanguage(it == c.end() ? nullptr : &*it, where,
                            fmt::format("the page title \"{}\"", TextOf(c.value("_catalogName", json()))));
            } else if (type == "StoryData" && !TextOf(c.value("_textGoal", json())).empty()) {
                const auto it = c.find("_textGoalData");
                PerLanguage(it == c.end() ? nullptr : &*it, where, "the goal");
            }
        }
    }

    std::vector<std::string>& faults_;
};

}  // namespace

std::vector<std::string> LanguageContentCheck::Run(const fs::path& contentRoot) {
    std::vector<std::string> faults;
    Checker check(faults);

    const std::optional<std::string> table = eng::FileUtil::ReadFile(contentRoot / LABEL_TABLE);
    if (!table) {
        faults.push_back(fmt::format("{}: missing", LABEL_TABLE));
    } else {
        const Localization::LanguageList rows = Localization::ParseTable(*table, LABEL_TABLE);
        for (std::size_t i = 0; i < rows.languageData.size(); ++i) {
            // PerLanguage takes JSON, so the row's strings become an array; the row is named by
            // its position, not its textId.
            const json list = rows.languageData[i].stringData;
            check.PerLanguage(&list, LABEL_TABLE, fmt::format("row {}", i));
        }
    }

    std::vector<fs::path> files;
    std::error_code ec;
    // With the error_code forms, a root that can't be opened or a failed step ends the loop
    // instead of throwing.
    for (auto it = fs::recursive_directory_iterator(contentRoot, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Depth 0 limits this to the folder directly under the root; a deeper folder named "data"
        // is still searched.
        if (it->is_directory() && it->path().filename() == "data" && it.depth() == 0) {
            it.disable_recursion_pending();  // plain data read by code
            continue;
        }
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory order is unspecified, so sorting keeps the faults in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        // Forward slashes on each platform, which the comparison with kShowcase relies on.
        const std::string file = path.lexically_relative(contentRoot).generic_string();
        if (file == kShowcase) continue;
        const std::optional<std::string> text = eng::FileUtil::ReadFile(path);
        const json doc = text ? json::parse(*text, nullptr, false) : json();
        if (doc.is_discarded() || doc.is_null()) continue;  // the loaders' check reports it
        check.Record(doc, file);
        check.Walk(doc, file, "", false);
    }
    return faults;
}
