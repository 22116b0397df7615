/*
 * Turns a scene entry into live objects in three calls: WillPrepare gathers hinted content paths,
 * Prepare reads, parses and decodes on a loading thread, and Activate builds the objects from the
 * result. Hints pass between the first two through hinted_, under a mutex; the document and
 * decoded files travel in a PreparedScene behind an untyped shared pointer. Prepare steps and
 * hints sit in process-wide tables keyed by name. ReadBuildList validates the scene list that
 * LoadBuildList gives to the engine.
 */
#include "engine/assets/ContentSceneLoader.h"

#include "engine/assets/ContentErrors.h"
#include "engine/assets/JsonAssetLoader.h"
#include "engine/assets/JsonPointer.h"
#include "engine/assets/ObjectTreeBuilder.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <exception>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace eng {

using nlohmann::ordered_json;

namespace {

// Guards Steps(), which Prepare reads on a loading thread while AddPrepareStep may be changing it.
std::mutex& StepsMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, ContentSceneLoader::PrepareStep>& Steps() {
    static std::map<std::string, ContentSceneLoader::PrepareStep> steps;
    return steps;
}

std::map<std::string, ContentSceneLoader::PrepareHint>& Hints() {
    static std::map<std::string, ContentSceneLoader::PrepareHint> hints;  // main thread only
    return hints;
}

// What Prepare hands to Activate. It crosses the SceneLoader interface as a void pointer and is
// cast back unchecked, so Activate must only be given a pointer that Prepare returned, or null.
struct PreparedScene {
    std::string file;
    ordered_json doc;
    Resources::PreparedFiles files;
};

}  // namespace

ContentSceneLoader::ContentSceneLoader() : root_(Resources::contentRoot()) {}

ContentSceneLoader::ContentSceneLoader(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

void ContentSceneLoader::AddPrepareHint(std::string name, PrepareHint hint) {
    Hints()[std::move(name)] = std::move(hint);
}

// Runs the hints before taking the lock, so no hint executes with hintedMutex_ held. A hint that
// throws is logged and adds no paths, while the others still count.
void ContentSceneLoader::WillPrepare(const SceneInfo& scene) {
    std::vector<std::string> named;
    for (const auto& [name, hint] : Hints()) {
        try {
            for (std::string& path : hint(scene)) named.push_back(std::move(path));
        } catch (const std::exception& e) {
            Log::Error("Scene '{}': the prepare hint '{}' failed: {}", scene.name, name, e.what());
        }
    }
    std::lock_guard lock(hintedMutex_);
    // Assignment replaces paths left from an earlier call for the same build index that no Prepare
    // has taken.
    hinted_[scene.buildIndex] = std::move(named);
}

// Returns null, after logging why, when the scene file itself cannot be used. Failures in prepare
// steps are only logged and do not stop the load.
std::shared_ptr<void> ContentSceneLoader::Prepare(const SceneInfo& scene) {
    std::vector<std::string> hinted;
    {
        std::lock_guard lock(hintedMutex_);
        // The hints are used up here: a second Prepare for this index finds none unless
        // WillPrepare ran again.
        if (auto it = hinted_.find(scene.buildIndex); it != hinted_.end()) {
            hinted = std::move(it->second);
            hinted_.erase(it);
        }
    }
    // root_ was fixed at construction, so setting the content root afterwards does not change this
    // loader. With an empty root the file would be looked up relative to the working directory.
    if (root_.empty()) {
        Log::Error("Scene '{}': the scene loader was made before the content root was set", scene.name);
        return nullptr;
    }
    const std::optional<std::string> path = Resources::NormalizePath(scene.path);
    if (!path) {
        Log::Error("Scene '{}': '{}' is not a content path", scene.name, scene.path);
        return nullptr;
    }
    auto prepared = std::make_shared<PreparedScene>();
    prepared->file = *path + ".json";
    const std::optional<std::string> text = FileUtil::ReadFile(root_ / prepared->file);
    if (!text) {
        Log::Error("Scene '{}': missing scene file {}", scene.name, (root_ / prepared->file).string());
        return nullptr;
    }
    ContentErrors errors;
    std::optional<ordered_json> doc = JsonAssetLoader::Parse(*text, prepared->file, errors);
    if (!doc) {
        errors.LogAll();
        return nullptr;
    }
    prepared->doc = std::move(*doc);
    const std::vector<ContentReferences::File> named =
        ContentReferences::Collect(root_, prepared->doc, Resources::PreparedExtensions(), hinted);
    // The steps are copied so the mutex is released before they run, and a slow step does not
    // block AddPrepareStep.
    std::vector<PrepareStep> steps;
    {
        std::lock_guard lock(StepsMutex());
        for (const auto& [name, step] : Steps()) steps.push_back(step);
    }
    // Must stay declared after `named`: destroying a future from std::async waits for its task, so
    // even when an exception leaves this function, the list the steps read by reference outlives
    // them.
    std::vector<std::future<void>> running;
    for (const PrepareStep& step : steps) {
        // The step is captured by copy because the loop variable refers to a new element each
        // pass; the root, scene and file list are shared by reference. Catching here is needed for
        // the log, since wait() below would not rethrow.
        running.push_back(std::async(std::launch::async, [&, step] {
            try {
                step(root_, named);
            } catch (const std::exception& e) {
                Log::Error("Scene '{}': preparing it failed: {}", scene.name, e.what());
            }
        }));
    }
    // The documents the walk parsed are prepared already; the rest go to the preparers.
    std::vector<std::string> files;
    for (const ContentReferences::File& f : named) {
        if (f.doc) {
            // Copying the File is cheap in its content: text and document are shared pointers, so
            // only the path strings are duplicated. A .json file that did not parse goes to
            // neither list.
            prepared->files.emplace(f.path, std::shared_ptr<const ContentReferences::File>(
                                                std::make_shared<const ContentReferences::File>(f)));
        } else if (f.extension != ".json") {
            files.push_back(f.path);
        }
    }
    Resources::PreparedFiles decoded = Resources::PrepareFiles(root_, files, kPrepareThreads);
    prepared->files.merge(decoded);
    // Activate may run as soon as this returns, so the work of the steps has to be finished first.
    for (auto& r : running) r.wait();
    return prepared;
}

// Adding a step under a name already in use replaces the earlier one, so repeated registration
// does not run it twice.
void ContentSceneLoader::AddPrepareStep(std::string name, PrepareStep step) {
    std::lock_guard lock(StepsMutex());
    Steps()[std::move(name)] = std::move(step);
}

// A null pointer means Prepare failed; returning at once leaves the offered files and the loaded
// assets as they were. Otherwise the order matters: offer the files, build from them, then unload,
// so assets shared by both scenes are in use again before unused ones are dropped.
bool ContentSceneLoader::Activate(const SceneInfo& scene, std::shared_ptr<void> prepared) {
    auto p = std::static_pointer_cast<PreparedScene>(prepared);
    if (!p) return false;
    // Kept through the new scene's first frame, whose Start calls load what the hints named.
    Resources::Offer(std::move(p->files), kOfferedFrames);
    ObjectTreeBuilder builder(p->file, {});
    const bool built = builder.BuildScene(p->doc);
    // What the old scene alone held goes now; what the new one shares stays loaded.
    Resources::UnloadUnused();
    if (built) return true;
    Log::Error("Scene '{}' was not loaded ({}); it is empty", scene.name, builder.errors().Count());
    return false;
}

// Checks every entry before giving up, so one run reports all the faults it can find. The result
// is all or nothing: any error gives no list, while an empty array gives a valid empty list.
std::optional<std::vector<SceneInfo>> ContentSceneLoader::ReadBuildList(const std::filesystem::path& contentRoot,
                                                                        ContentErrors& errors) {
    const std::string file = kBuildListPath;
    const std::optional<std::string> text = FileUtil::ReadFile(contentRoot / file);
    if (!text) {
        errors.Add(file, "", fmt::format("missing under {}", contentRoot.string()));
        return std::nullopt;
    }
    std::optional<ordered_json> doc = JsonAssetLoader::Parse(*text, file, errors);
    if (!doc) return std::nullopt;
    if (!doc->is_array()) {
        errors.Add(file, "", "expected an array of {\"index\", \"name\", \"path\"}");
        return std::nullopt;
    }
    std::vector<SceneInfo> scenes;
    std::set<int> indices;
    // The caller may pass in errors from earlier work, so success is judged by growth: with 2
    // errors before and 2 after, the list is accepted.
    const std::size_t before = errors.size();
    for (std::size_t i = 0; i < doc->size(); ++i) {
        const ordered_json& e = (*doc)[i];
        // Builds the JSON path of the entry, which prefixes the field errors below.
        const std::string p = JsonPointer::Index("", i);
        if (!e.is_object()) {
            errors.Add(file, p, fmt::format("expected an object, got {}", e.type_name()));
            continue;
        }
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (it.key() != "index" && it.key() != "name" && it.key() != "path") {
                errors.Add(file, JsonPointer::Key(p, it.key()), "unknown field");
            }
        }
        SceneInfo info;
        auto index = e.find("index");
        // The range is tested as a 64-bit value before narrowing to int, so 3000000000 is refused
        // instead of wrapping. Both 0 and 100000 are accepted; 1.0 is not, because JSON keeps it
        // as a floating-point number.
        if (index == e.end() || !index->is_number_integer() || index->get<std::int64_t>() < 0 ||
            index->get<std::int64_t>() > 100000) {
            errors.Add(file, p + "/index", "expected a build index (an integer from 0)");
        } else if (!indices.insert(index->get<int>()).second) {
            errors.Add(file, p + "/index", fmt::format("duplicate build index {}", index->get<int>()));
        } else {
            info.buildIndex = index->get<int>();
        }
        auto name = e.find("name");
        if (name == e.end() || !name->is_string())
            errors.Add(file, p + "/name", "expected the scene's name");
        else
            info.name = name->get<std::string>();
        auto path = e.find("path");
        if (path == e.end() || !path->is_string() || !Resources::NormalizePath(path->get<std::string>())) {
            errors.Add(file, p + "/path", "expected a content path (\"scenes/Main\")");
        } else {
            info.path = *Resources::NormalizePath(path->get<std::string>());
        }
        // Entries with faults are added too; the final size comparison discards the whole list in
        // that case.
        scenes.push_back(std::move(info));
    }
    if (errors.size() != before) return std::nullopt;
    return scenes;
}

// On failure the engine keeps whatever build list it had, since SetBuildList is reached only with
// a complete one.
bool ContentSceneLoader::LoadBuildList() {
    ContentErrors errors;
    auto scenes = ReadBuildList(Resources::contentRoot(), errors);
    if (!scenes) {
        errors.LogAll();
        Log::Error("The scene list was not loaded; no scene can be loaded by index");
        return false;
    }
    Engine::Current().scenes().SetBuildList(std::move(*scenes));
    return true;
}

// Uses the same builder as Activate, but offers no prepared files and unloads nothing, so assets
// loaded by the check are left to the caller.
bool ContentSceneLoader::Check(const ordered_json& doc, const std::string& file) {
    ObjectTreeBuilder::Options options;
    options.wake = false;
    ObjectTreeBuilder builder(file, options);
    return builder.BuildScene(doc);
}

}  // namespace eng
