#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

// A label showing one row of the label table in the current language and its font.
class UITextLanguage : public eng::Behaviour {
    ENG_TYPE(UITextLanguage)
public:
    void ChangeLanguage();

    void Fields(eng::FieldVisitor& v) override { v("_textId", _textId); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int _textId = 0;
    eng::Ref<eng::Text> _text;
};
