#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The stories the game can reach: every story id of the level table (GameManager::ListLevel) and
// the event story. The content validator checks that each one has its asset.
class StoryCatalog {
public:
    // The level table's story ids, each once, in the order the levels first reach them.
    static std::vector<int> StoryIds();
    // The asset paths of every story: "Stories/Story{id}" for each id, then the event story.
    static std::vector<std::string> StoryPaths();
    // One line per story whose asset file is missing under `contentRoot`; empty when all are there.
    static std::vector<std::string> MissingAssets(const std::filesystem::path& contentRoot);
};
