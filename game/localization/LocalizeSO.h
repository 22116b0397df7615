#pragma once

#include "engine/assets/DataRecord.h"
#include "game/localization/LocalizeInfo.h"

#include <vector>

// A speech-bubble line in every language, indexed by language id.
class LocalizeSO : public eng::DataRecord {
    ENG_RECORD(LocalizeSO)
public:
    const std::vector<LocalizeInfo>& GetLocalizeInfo() const { return _listLocalizeInfo; }

    void Fields(eng::FieldVisitor& v) override { v("_listLocalizeInfo", _listLocalizeInfo); }

private:
    std::vector<LocalizeInfo> _listLocalizeInfo;
};
