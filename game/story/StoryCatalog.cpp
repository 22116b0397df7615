/*
 * Derives the list of reachable stories from the level table and checks it against the files on
 * disk, each method building on the one before.
 */
#include "game/story/StoryCatalog.h"

#include "game/core/GameManager.h"
#include "game/story/StoryData.h"

#include <fmt/format.h>

#include <algorithm>

std::vector<int> StoryCatalog::StoryIds() {
    std::vector<int> ids;
    for (int id : GameManager::ListLevel)
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    return ids;
}

std::vector<std::string> StoryCatalog::StoryPaths() {
    std::vector<std::string> paths;
    for (int id : StoryIds()) paths.push_back(StoryData::StoryPath(id));
    paths.push_back(StoryData::HALLOWEEN_STORY_PATH);
    return paths;
}

std::vector<std::string> StoryCatalog::MissingAssets(const std::filesystem::path& contentRoot) {
    std::vector<std::string> missing;
    for (const std::string& path : StoryPaths()) {
        // With an error code the check does not throw; a path that cannot be examined counts as
        // missing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(contentRoot / (path + ".json"), ec))
            missing.push_back(fmt::format("story {} has no asset: {}.json is missing", path, path));
    }
    return missing;
}
