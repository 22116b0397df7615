#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>

namespace eng {
class Canvas;
class Image;
class Sprite;
}  // namespace eng

// The callout that pops up beside an item while a battle inspects it: shows the item's picture,
// grows, waits, shrinks and removes itself.
class ItemInspector : public eng::Behaviour {
    ENG_TYPE(ItemInspector)
public:
    static constexpr float MAX_SIZE = 80.0f;  // longest side of the preview, interface units
    static constexpr float GROW_TIME = 0.5f;
    static constexpr float SHOW_TIME = 0.5f;
    static constexpr float SHRINK_TIME = 0.25f;
    // The callout's shown scale.
    static constexpr eng::Vector3 ORG_SIZE{0.05f, 0.05f, 0.05f};

    void Fields(eng::FieldVisitor& v) override;

    void SetupInspection(std::shared_ptr<eng::Sprite> sprite);

    // The scale that fits a picture of w x h interface units into MAX_SIZE; never enlarges.
    static float PreviewScale(float w, float h);

    eng::Image* PreviewImg() const { return _previewImg.get(); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    eng::Ref<eng::Image> _previewImg;
    eng::Ref<eng::Canvas> _canvas;
};
