/*
 * Reads a whole file into a TextAsset and registers that reader for two extensions.
 */
#include "game/localization/TextAsset.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <memory>
#include <typeindex>

namespace {
std::shared_ptr<eng::Asset> LoadText(const eng::Resources::Request& request) {
    std::optional<std::string> text = eng::FileUtil::ReadFile(request.file);
    // A failed read gives a null asset; an empty file that was read still gives a valid one.
    if (!text) {
        eng::Log::Error("TW Error: the text file {} could not be read", request.file.string());
        return nullptr;
    }
    return std::make_shared<TextAsset>(std::move(*text));
}

// Compares exact types, so a request for a base class of TextAsset does not match.
bool OnlyText(const std::type_info& type) { return type == typeid(TextAsset); }
}  // namespace

void TextAsset::RegisterLoader() {
    eng::Resources::RegisterLoader(".txt", typeid(TextAsset), &OnlyText, &LoadText);
    eng::Resources::RegisterLoader(".json", typeid(TextAsset), &OnlyText, &LoadText);
}
