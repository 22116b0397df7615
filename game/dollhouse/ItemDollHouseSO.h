/*
 * Plain data record for one furniture variant, filled from stored data through Fields or by the
 * setters in code. The getters return the values without checking them, and UserData takes such a
 * record to look up or save an unlock.
 */
#pragma once

#include "engine/assets/DataRecord.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Sprite.h"
#include "game/core/Configs.h"
#include "game/dollhouse/CatalogSO.h"

#include <memory>
#include <utility>

// One furniture variant of a doll-house category.
class ItemDollHouseSO : public eng::DataRecord {
    ENG_RECORD(ItemDollHouseSO)
public:
    // The quoted keys name the values in the record's data, so renaming one here needs the same
    // change there.
    void Fields(eng::FieldVisitor& v) override {
        v("_catalogSO", _catalogSO);
        v("_preview", _preview);
        v("_indexRoom", _indexRoom);
        v("_typeLock", _typeLock);
        v("_requireCoin", _requireCoin);
        v("_itemID", _itemID);
    }

    const std::shared_ptr<CatalogSO>& catalogSO() const { return _catalogSO; }
    void catalogSO(std::shared_ptr<CatalogSO> value) { _catalogSO = std::move(value); }
    const std::shared_ptr<eng::Sprite>& preview() const { return _preview; }
    void preview(std::shared_ptr<eng::Sprite> value) { _preview = std::move(value); }
    int indexRoom() const { return _indexRoom; }
    void indexRoom(int value) { _indexRoom = value; }
    Configs::TYPE_LOCK typeLock() const { return _typeLock; }
    void typeLock(Configs::TYPE_LOCK value) { _typeLock = value; }
    int requireCoin() const { return _requireCoin; }
    void requireCoin(int value) { _requireCoin = value; }
    int itemID() const { return _itemID; }
    void itemID(int value) { _itemID = value; }

private:
    // Shared, so that several variants can point to one category. It is null until Fields or the
    // setter fills it; test it before use.
    std::shared_ptr<CatalogSO> _catalogSO;
    std::shared_ptr<eng::Sprite> _preview;
    int _indexRoom = 0;
    Configs::TYPE_LOCK _typeLock = Configs::TYPE_LOCK::NONE;
    int _requireCoin = 0;
    int _itemID = 0;
};
