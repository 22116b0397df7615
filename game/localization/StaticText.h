#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "game/localization/StaticTextSO.h"

#include <memory>

// A label showing a fixed text of its own in the current language. Relabels when it is created
// and on every language change, not when it is shown again.
class StaticText : public eng::Behaviour {
    ENG_TYPE(StaticText)
public:
    void ChangeLanguage();

    void Fields(eng::FieldVisitor& v) override { v("_textData", _textData); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Text> _text;
    std::shared_ptr<StaticTextSO> _textData;
    bool _listening = false;
};
