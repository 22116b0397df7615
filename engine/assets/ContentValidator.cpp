/*
 * Runs content files through the loading code and turns what that code logs as errors into a
 * report. Run lists and sorts the files, then calls CheckFile on each inside a log capture;
 * CheckFile returns nothing, so the log is the only path from a failure to the report. Resources
 * is shared global state: Run points it at the checked root and clears its cache before and after.
 */
#include "engine/assets/ContentValidator.h"

#include "engine/assets/ContentErrors.h"
#include "engine/assets/ContentSceneLoader.h"
#include "engine/assets/JsonAssetLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <set>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

// Expects rel to end in ".json", since five characters are cut off: "Sets/Casual1.json" becomes
// "Sets/Casual1", the form LoadAsset is given.
void ContentValidator::CheckFile(const fs::path& root, const std::string& rel) {
    const std::string path = rel.substr(0, rel.size() - 5);  // without ".json"
    if (rel == ContentSceneLoader::kBuildListPath) {
        ContentErrors errors;
        auto scenes = ContentSceneLoader::ReadBuildList(root, errors);
        // A rejected list is walked as an empty one, so only its own errors are logged and no
        // scene files are looked for.
        for (const SceneInfo& s : scenes ? *scenes : std::vector<SceneInfo>{}) {
            std::error_code ec;
            if (!fs::is_regular_file(root / (s.path + ".json"), ec)) {
                errors.Add(rel, "",
                           fmt::format("scene {} '{}': missing scene file {}.json", s.buildIndex, s.name, s.path));
            }
        }
        errors.LogAll();
        return;
    }
    const std::optional<std::string> text = FileUtil::ReadFile(root / rel);
    if (!text) {
        Log::Error("{}: cannot be read", rel);
        return;
    }
    ContentErrors errors;
    const std::optional<nlohmann::ordered_json> doc = JsonAssetLoader::Parse(*text, rel, errors);
    if (!doc) {
        errors.LogAll();
        return;
    }
    if (rel.starts_with("data/")) return;
    switch (JsonAssetLoader::Classify(*doc)) {
        case JsonAssetLoader::Kind::Scene: ContentSceneLoader::Check(*doc, rel); return;
        case JsonAssetLoader::Kind::BuildList:
            Log::Error("{}: a top-level array is only allowed in {}", rel, ContentSceneLoader::kBuildListPath);
            return;
        case JsonAssetLoader::Kind::Prefab:
        // The loaded asset is dropped here; the call is made for the errors it logs.
        case JsonAssetLoader::Kind::Record: Resources::LoadAsset(path, typeid(Asset)); return;
    }
}

ContentValidator::Report ContentValidator::Run(const fs::path& root) {
    Report report;
    std::unique_ptr<Engine> own;
    // Held until Run returns, because the loaders and the flush below need a current engine.
    if (!Engine::TryCurrent()) own = std::make_unique<Engine>();
    Engine& engine = Engine::Current();

    std::error_code ec;
    // Tested before Resources is touched, so this early return has nothing to restore.
    if (!fs::is_directory(root, ec)) {
        report.failedFiles.push_back(root.string());
        report.errors.push_back(fmt::format("{}: no such content folder", root.string()));
        return report;
    }
    const fs::path savedRoot = Resources::contentRoot();
    Resources::SetContentRoot(root);
    Resources::Clear();

    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            files.push_back(it->path().lexically_relative(root).generic_string());
        }
    }
    // Directory order is unspecified. Sorting makes the report repeatable, including which file
    // comes first when several produce the same message.
    std::sort(files.begin(), files.end());

    std::set<std::string> seen;
    for (const std::string& rel : files) {
        ++report.files;
        // A fresh capture on each pass ties the lines to one file.
        Log::Capture capture;
        CheckFile(root, rel);
        bool failed = false;
        for (const Log::Line& line : capture.lines()) {
            if (line.level != LogLevel::Error) continue;
            // Set before the duplicate test, so a file whose only error was already reported still
            // counts as failed.
            failed = true;
            // A broken prefab nested in several files is reported once.
            if (seen.insert(line.text).second) report.errors.push_back(line.text);
        }
        if (failed) report.failedFiles.push_back(rel);
        // Clears out objects destroyed by this check before the next file is built, so they do not
        // pile up over a long run.
        engine.world().FlushDestroyed(engine.time().time);
    }

    // Assets cached from the checked root must not be served once the earlier root is back.
    Resources::Clear();
    if (!savedRoot.empty()) Resources::SetContentRoot(savedRoot);
    return report;
}

}  // namespace eng
