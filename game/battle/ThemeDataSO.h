#pragma once

#include "engine/assets/DataRecord.h"
#include "engine/assets/Prefab.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

// One battle theme, "ThemeData/N": the background of its half of the split screen, the wardrobe
// pages the book offers for it and the outfit preview shown on a doll while the player picks.
// The reel picture of the theme is `_listTheme[N]` of the draw, not part of this record.
class ThemeDataSO : public eng::DataRecord {
    ENG_RECORD(ThemeDataSO)
public:
    static constexpr const char* PATH = "ThemeData/";

    void Fields(eng::FieldVisitor& v) override {
        v("_bg", _bg);
        v("_itemSets", _itemSets);
        v("_preview", _preview);
    }

    const std::shared_ptr<eng::Sprite>& Bg() const { return _bg; }
    const std::vector<std::shared_ptr<eng::Prefab>>& ItemSets() const { return _itemSets; }
    const std::shared_ptr<eng::Sprite>& Preview() const { return _preview; }
    // The asset's own name (its file name), used in analytics events.
    std::string Name() const;

    // "ThemeData/" + index.
    static std::string PathOf(int index);

private:
    std::shared_ptr<eng::Sprite> _bg;
    std::vector<std::shared_ptr<eng::Prefab>> _itemSets;
    std::shared_ptr<eng::Sprite> _preview;
};
