#pragma once

#include "engine/assets/DataRecord.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Sprite.h"
#include "game/core/Configs.h"

#include <memory>
#include <string>

// A furniture category of the doll house. Its asset name keys paths and unlock lists.
class CatalogSO : public eng::DataRecord {
    ENG_RECORD(CatalogSO)
public:
    void Fields(eng::FieldVisitor& v) override {
        v("_catalogID", _catalogID);
        v("_catalogName", _catalogName);
        v("_slotID", _slotID);
        v("_preview", _preview);
    }

    int catalogID() const { return _catalogID; }
    const std::string& catalogName() const { return _catalogName; }
    Configs::TYPE_ITEM_DOLL_HOUSE slotID() const { return _slotID; }
    void slotID(Configs::TYPE_ITEM_DOLL_HOUSE value) { _slotID = value; }
    const std::shared_ptr<eng::Sprite>& preview() const { return _preview; }

    // The asset's own name: the last part of the path it was loaded from, or the name given in code.
    std::string AssetName() const {
        if (!name().empty()) return name();
        const std::string& p = path();
        const std::size_t slash = p.rfind('/');
        return slash == std::string::npos ? p : p.substr(slash + 1);
    }

private:
    int _catalogID = 0;
    std::string _catalogName;
    Configs::TYPE_ITEM_DOLL_HOUSE _slotID = Configs::TYPE_ITEM_DOLL_HOUSE::BATH_TUB;
    std::shared_ptr<eng::Sprite> _preview;
};
