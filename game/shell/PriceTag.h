#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

// The coin price over a locked item, on a canvas of its own seen through the main camera.
class PriceTag : public eng::Behaviour {
    ENG_TYPE(PriceTag)
public:
    void SetPrice(int value);

    void Fields(eng::FieldVisitor& v) override { v("_text", _text); }

protected:
    void Awake() override;

private:
    eng::Ref<eng::Text> _text;
    eng::Ref<eng::Canvas> _canvas;
};
