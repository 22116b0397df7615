#pragma once

#include "engine/assets/ContentReferences.h"
#include "engine/core/SceneManager.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class ContentErrors;

// Loads scene files ({"objects": [...]}) listed in content/scenes/build.json. Prepare runs on a
// worker thread: it reads and parses the file, finds every content file the scene names
// (ContentReferences) and has the preparers of Resources read and decode them, a few threads at a
// time, while the prepare steps run beside them. Activate offers what was prepared to Resources,
// builds the objects into the world on the main thread and drops what the build did not use.
// The loader must outlive every load it starts.
class ContentSceneLoader final : public SceneLoader {
public:
    // Reads scenes from the content root as it is now (set it first).
    ContentSceneLoader();
    explicit ContentSceneLoader(std::filesystem::path contentRoot);

    void WillPrepare(const SceneInfo& scene) override;
    std::shared_ptr<void> Prepare(const SceneInfo& scene) override;
    bool Activate(const SceneInfo& scene, std::shared_ptr<void> prepared) override;

    static constexpr const char* kBuildListPath = "scenes/build.json";

    // Work done on a loading thread once a scene file is read (rendering the sounds it names
    // ahead, say), so the frame that builds the scene does not. Steps get the content files the
    // scene names and must be thread-safe.
    using PrepareStep = std::function<void(const std::filesystem::path& contentRoot,
                                           const std::vector<ContentReferences::File>& files)>;
    // Content paths (as for Resources::Load) the first frames of a scene load by name rather than
    // through the scene's files (the player's current story, say), asked on the main thread when
    // the scene's load starts; they are prepared with the scene's own files.
    using PrepareHint = std::function<std::vector<std::string>(const SceneInfo& scene)>;
    static void AddPrepareHint(std::string name, PrepareHint hint);
    // Frames after the build that loads may still use what was prepared; files named but not
    // loaded by then are read again if something asks for them later.
    static constexpr int kOfferedFrames = 1;
    // Threads that read and decode a scene's files (the loading thread among them).
    static constexpr int kPrepareThreads = 6;
    static void AddPrepareStep(std::string name, PrepareStep step);
    // Reads the build list under the content root and gives it to the current engine.
    static bool LoadBuildList();
    static std::optional<std::vector<SceneInfo>> ReadBuildList(const std::filesystem::path& contentRoot,
                                                               ContentErrors& errors);
    // Builds a scene document's objects without waking them and destroys them again.
    static bool Check(const nlohmann::ordered_json& doc, const std::string& file);

private:
    std::filesystem::path root_;
    std::mutex hintedMutex_;
    std::map<int, std::vector<std::string>> hinted_;  // by build index, from WillPrepare to Prepare
};

}  // namespace eng
