#pragma once

#include "engine/core/SceneManager.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class ContentErrors;

// Loads scene files ({"objects": [...]}) listed in content/scenes/build.json. Prepare runs on a
// worker thread and only reads and parses the file; Activate builds the objects into the world
// on the main thread. The loader must outlive every load it starts.
class ContentSceneLoader final : public SceneLoader {
public:
    // Reads scenes from the content root as it is now (set it first).
    ContentSceneLoader();
    explicit ContentSceneLoader(std::filesystem::path contentRoot);

    std::shared_ptr<void> Prepare(const SceneInfo& scene) override;
    bool Activate(const SceneInfo& scene, std::shared_ptr<void> prepared) override;

    static constexpr const char* kBuildListPath = "scenes/build.json";

    // Work done on the loading thread once a scene file is read (rendering the sounds it names
    // ahead, say), so the frame that builds the scene does not. Steps must be thread-safe.
    using PrepareStep =
        std::function<void(const std::filesystem::path& contentRoot, const nlohmann::ordered_json& doc)>;
    static void AddPrepareStep(std::string name, PrepareStep step);
    // Reads the build list under the content root and gives it to the current engine.
    static bool LoadBuildList();
    static std::optional<std::vector<SceneInfo>> ReadBuildList(const std::filesystem::path& contentRoot,
                                                               ContentErrors& errors);
    // Builds a scene document's objects without waking them and destroys them again.
    static bool Check(const nlohmann::ordered_json& doc, const std::string& file);

private:
    std::filesystem::path root_;
};

}  // namespace eng
