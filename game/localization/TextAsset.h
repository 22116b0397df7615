#pragma once

#include "engine/core/Asset.h"

#include <string>
#include <string_view>

// The text of a content file, whole and unparsed (a table the game reads itself). Loaded from
// ".txt" files, and from ".json" ones under data/, where plain tables live.
class TextAsset : public eng::Asset {
public:
    TextAsset() = default;
    explicit TextAsset(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    std::string_view TypeName() const override { return "TextAsset"; }

    // Called once from the folder's type registration.
    static void RegisterLoader();

private:
    std::string text_;
};
