#pragma once

#include "engine/assets/DataRecord.h"
#include "engine/assets/Prefab.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

// One bonus-outfit collection: the wardrobe pages it adds to every story book and battle once
// the player has chosen it, its picture, background, title and unlock hint.
class CollectionDataSO : public eng::DataRecord {
    ENG_RECORD(CollectionDataSO)
public:
    // Where the game's collections are listed, in Index order.
    static constexpr const char* LIST_PATH = "Collections/CollectionList";
    // Places the player can choose collections for.
    static constexpr int MAX_SELECTED = 3;

    // The game's collections, in Index order.
    struct List : eng::DataRecord {
        ENG_RECORD(CollectionList)
    public:
        std::vector<std::shared_ptr<CollectionDataSO>> _collectionData;
        void Fields(eng::FieldVisitor& v) override { v("_collectionData", _collectionData); }
    };

    void Fields(eng::FieldVisitor& v) override {
        v("_itemSets", _itemSets);
        v("_preview", _preview);
        v("_bg", _bg);
        v("_title", _title);
        v("_index", _index);
        v("_detail", _detail);
        v("_titleId", _titleId);
        v("_detailId", _detailId);
    }

    const std::vector<std::shared_ptr<eng::Prefab>>& ItemSets() const { return _itemSets; }
    const std::shared_ptr<eng::Sprite>& Preview() const { return _preview; }
    const std::shared_ptr<eng::Sprite>& Bg() const { return _bg; }
    int Index() const { return _index; }
    // In the current language when a label row is set and the table has it; else as authored.
    std::string Title() const;
    std::string Detail() const;
    int TitleId() const { return _titleId; }
    int DetailId() const { return _detailId; }
    // The preference key that unlocks this collection: "CollectionData" + Index.
    std::string UnlockKey() const;
    bool IsUnlocked() const;

    static std::string UnlockKey(int index);
    // Every collection of the game; empty (and a log line) when the list cannot be loaded.
    static const std::vector<std::shared_ptr<CollectionDataSO>>& CollectionData();
    // The wardrobe pages of the chosen collections, place 0 to 2 in turn, each collection's sets
    // in order: what the story book adds after the story's or theme's own sets. Places that
    // name no collection, or one beyond the list or already taken, add nothing.
    static std::vector<std::shared_ptr<eng::Prefab>> ChosenItemSets();
    static std::vector<std::shared_ptr<eng::Prefab>> ChosenItemSets(
        const std::vector<std::shared_ptr<CollectionDataSO>>& collections);

private:
    std::vector<std::shared_ptr<eng::Prefab>> _itemSets;
    std::shared_ptr<eng::Sprite> _preview;
    std::shared_ptr<eng::Sprite> _bg;
    std::string _title;
    int _index = 0;
    std::string _detail;
    // Rows of the label table for the title and the hint; -1 keeps the authored text.
    int _titleId = -1;
    int _detailId = -1;
};
