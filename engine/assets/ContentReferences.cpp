/*
 * Walks a JSON document depth first and tries its string values as names of content files.
 * Document hands strings to Value; Value looks them up on disk and passes each parsed .json file
 * back to Document one level deeper. Both share the set of strings already tried and the result
 * list, so Collect must run the document and the extra names through one Walk.
 */
#include "engine/assets/ContentReferences.h"

#include "engine/assets/Resources.h"
#include "engine/platform/FileUtil.h"

#include <set>
#include <system_error>

namespace eng {

namespace {

class Walk {
public:
    Walk(const std::filesystem::path& root, std::span<const std::string> extensions) : root_(root) {
        extensions_.push_back(".json");
        for (const std::string& e : extensions) {
            if (e != ".json") extensions_.push_back(e);
        }
    }

    // Iterating an object yields its values, so keys are not tried as paths. The depth counts
    // files followed, not JSON nesting, and stays the same within one document.
    void Document(const nlohmann::ordered_json& j, int depth) {
        if (j.is_object() || j.is_array()) {
            for (const auto& v : j) Document(v, depth);
        } else if (j.is_string()) {
            Value(j.get_ref<const std::string&>(), depth);
        }
    }

    // Remembering tried strings also ends cycles: when A names B and B names A, the second A stops
    // here. Depths 0 to 8 pass and 9 does not. The depth test comes before the insert, so a string
    // met too deep can still be tried from a shallower place.
    void Value(const std::string& value, int depth) {
        if (depth > ContentReferences::kMaxDepth || value.empty() || value.size() > 200 || !seen_.insert(value).second)
            return;
        const std::optional<std::string> path = Resources::NormalizePath(value);
        if (!path) return;
        for (const std::string& ext : extensions_) {
            // One name can yield several files: "Sprites/Bow" finds both Bow.json and Bow.svg if
            // both exist, the .json first because the constructor puts that extension first.
            ContentReferences::File f{*path + ext, ext, root_ / (*path + ext), nullptr, nullptr};
            std::error_code ec;
            if (!std::filesystem::is_regular_file(f.file, ec)) continue;
            if (ext != ".json") {
                found.push_back(std::move(f));
                continue;
            }
            std::optional<std::string> text = FileUtil::ReadFile(f.file);
            if (!text) continue;
            // Parsing without exceptions gives a discarded value on bad JSON; the file is then
            // still listed, with its text but no document.
            auto doc = nlohmann::ordered_json::parse(*text, nullptr, false);
            f.text = std::make_shared<const std::string>(std::move(*text));
            if (!doc.is_discarded()) f.doc = std::make_shared<const nlohmann::ordered_json>(std::move(doc));
            // This pointer keeps the document alive on its own: f is moved away on the next line,
            // and the recursion may grow and reallocate found.
            const std::shared_ptr<const nlohmann::ordered_json> inner = f.doc;
            found.push_back(std::move(f));
            if (inner) Document(*inner, depth + 1);
        }
    }

    std::vector<ContentReferences::File> found;

private:
    std::filesystem::path root_;
    std::vector<std::string> extensions_;
    std::set<std::string> seen_;
};

}  // namespace

std::vector<ContentReferences::File> ContentReferences::Collect(const std::filesystem::path& root,
                                                                const nlohmann::ordered_json& doc,
                                                                std::span<const std::string> extensions,
                                                                std::span<const std::string> alsoNamed) {
    Walk walk(root, extensions);
    walk.Document(doc, 0);
    for (const std::string& name : alsoNamed) walk.Value(name, 0);
    return std::move(walk.found);
}

}  // namespace eng
