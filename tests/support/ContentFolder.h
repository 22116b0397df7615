#pragma once

#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/Prefs.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Helpers for tests that write a small content folder of their own.

// Writes `content` as `<root>/<path>.json`, creating its folders.
inline void WriteJsonAsset(const std::filesystem::path& root, const std::string& path, const nlohmann::json& content) {
    std::filesystem::create_directories((root / path).parent_path());
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(root / (path + ".json"), content.dump()));
}

// Writes `text` as `<root>/<file>` unchanged (art, raw tables), creating its folders.
inline void WriteTextAsset(const std::filesystem::path& root, const std::string& file, const std::string& text) {
    std::filesystem::create_directories((root / file).parent_path());
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(root / file, text));
}

// A synthesized clip: one sine layer of the given length.
inline nlohmann::json SineClip(double seconds) {
    return {{"type", "SynthSound"},
            {"layers", nlohmann::json::array({nlohmann::json{{"wave", "Sine"}, {"duration", seconds}}})}};
}

// Writes `prefab` as a fresh asset under `root` (named by `counter`, which it advances), makes an
// object of it and names it `name`; nullptr, with a test failure, when it does not load.
inline eng::GameObject* SpawnJsonPrefab(const std::filesystem::path& root, int& counter, const std::string& name,
                                        nlohmann::json prefab) {
    prefab["name"] = name;
    const std::string path = "P" + std::to_string(counter++);
    EXPECT_TRUE(eng::FileUtil::WriteFileAtomic(root / (path + ".json"), prefab.dump()));
    auto loaded = eng::Resources::Load<eng::Prefab>(path);
    eng::GameObject* go = loaded ? eng::Instantiate(loaded) : nullptr;
    EXPECT_NE(go, nullptr) << name;
    if (go) go->SetName(name);
    return go;
}

// A fresh folder that shows the shipped content through links, with the entries in `replaced`
// (content-relative paths such as "Stories/Story2.json") left out so a test can write its own or
// leave them missing. It goes with the returned folder.
inline wt_test::TempFolder LinkedContentCopy(const std::vector<std::string>& replaced) {
    namespace fs = std::filesystem;
    wt_test::TempFolder root("content");
    // Links every entry of `from` into `to`, going down only into folders that hold a left-out entry.
    auto link = [&](auto&& self, const fs::path& from, const fs::path& to, const fs::path& rel) -> void {
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            const fs::path here = rel / entry.path().filename();
            bool out = false, holds = false;
            for (const std::string& r : replaced) {
                out |= here == fs::path(r);
                holds |= fs::path(r).string().starts_with(here.string() + "/");
            }
            if (out) continue;
            if (holds) {
                fs::create_directory(to / entry.path().filename());
                self(self, entry.path(), to / entry.path().filename(), here);
            } else {
                fs::create_symlink(entry.path(), to / entry.path().filename());
            }
        }
    };
    link(link, WT_TEST_CONTENT_DIR, root.path(), {});
    return root;
}

// Lets go of a test's content folder: detaches the preference store and forgets every loaded
// asset. The folder itself goes with its TempFolder.
inline void ReleaseContentFolder() {
    eng::Prefs::SetStore(nullptr);
    eng::Resources::Clear();
}

}  // namespace testsupport
