#pragma once

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <system_error>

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
    return {{"type", "SynthSound"}, {"layers", nlohmann::json::array({nlohmann::json{{"wave", "Sine"}, {"duration", seconds}}})}};
}

// Lets go of a test's content folder: detaches the preference store, forgets every loaded asset
// and deletes the folder.
inline void ReleaseContentFolder(const std::filesystem::path& root) {
    eng::PlayerPrefs::SetStore(nullptr);
    eng::Resources::Clear();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

}  // namespace testsupport
