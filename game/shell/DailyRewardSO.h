#pragma once

#include "engine/assets/DataRecord.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

// One day of the daily-reward row: coins, or a special gift (a picture and the preference key
// it sets, such as the key of a collection entry).
class DailyRewardSO : public eng::DataRecord {
    ENG_RECORD(DailyRewardSO)
public:
    void Fields(eng::FieldVisitor& v) override {
        v("_preview", _preview);
        v("_value", _value);
        v("_keyUnlocked", _keyUnlocked);
    }

    // None for a coin reward.
    const std::shared_ptr<eng::Sprite>& Preview() const { return _preview; }
    int Value() const { return _value; }
    const std::string& KeyUnlocked() const { return _keyUnlocked; }
    bool IsSpecial() const { return _preview != nullptr; }

private:
    std::shared_ptr<eng::Sprite> _preview;
    int _value = 0;
    std::string _keyUnlocked;
};
