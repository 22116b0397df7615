/*
 * Shows one picture in a callout that lives for a single animation. Awake ties the canvas to the
 * main camera; SetupInspection then fits the picture, plays grow, wait and shrink as one sequence
 * of 1.25 seconds, and destroys the whole object at its end.
 */
#include "game/battle/ItemInspector.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void ItemInspector::Fields(eng::FieldVisitor& v) {
    v("_previewImg", _previewImg);
    v("_canvas", _canvas);
}

void ItemInspector::Awake() {
    if (eng::Canvas* canvas = _canvas.get())
        canvas->SetWorldCamera(eng::Camera::main());
    else
        eng::Log::Error("TW Error: ItemInspector {} has no canvas", gameObject()->name());
}

void ItemInspector::OnDisable() { eng::Tweening::Kill(transform()); }

float ItemInspector::PreviewScale(float w, float h) {
    const float longest = std::max(w, h);
    // A 160 x 40 picture gets 80 / 160 = 0.5 and shows as 80 x 20; a 60 x 30 one stays at 1. An
    // empty size also gives 1, which avoids dividing by zero.
    return longest > 0 ? std::min(1.0f, MAX_SIZE / longest) : 1.0f;
}

void ItemInspector::SetupInspection(std::shared_ptr<eng::Sprite> sprite) {
    if (eng::Image* preview = _previewImg.get()) {
        if (!sprite) eng::Log::Error("TW Error: ItemInspector {} was given no picture", gameObject()->name());
        preview->SetSprite(std::move(sprite));
        // The rectangle must take the new picture's size before it is measured below.
        preview->SetNativeSize();
        const eng::Rect size = preview->rectTransform()->rect();
        const float s = PreviewScale(size.width, size.height);
        preview->transform()->SetLocalScale({s, s, s});
    } else {
        eng::Log::Error("TW Error: ItemInspector {} has no preview image", gameObject()->name());
    }

    eng::Tweening::Kill(transform());
    transform()->SetLocalScale({0, 0, 0});
    eng::Ref<eng::GameObject> self(gameObject());
    eng::Sequence seq = eng::Tweening::Sequence();
    seq.Append(eng::TweenScale(transform(), ORG_SIZE, GROW_TIME).SetEase(eng::Ease::OutBack))
        .AppendInterval(SHOW_TIME)
        .Append(eng::TweenScale(transform(), 0.0f, SHRINK_TIME).SetEase(eng::Ease::InSine))
        .AppendCallback([self] {
            if (eng::GameObject* go = self.get()) eng::Destroy(go);
        });
    // With the transform as its target, the sequence is stopped by the same Kill calls that stop
    // single tweens on it.
    seq.SetTarget(transform());
}
