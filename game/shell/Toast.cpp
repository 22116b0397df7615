/*
 * Plays one message's whole life as tweens on unscaled time, so a paused game does not hold it up.
 * ShowToast starts the pop, rise, fade and delayed removal together, and OnDestroy kills them by
 * their targets: the transform, the canvas group and this object.
 */
#include "game/shell/Toast.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

void Toast::Fields(eng::FieldVisitor& v) {
    v("_duration", _duration);
    v("_text", _text);
    v("_canvasGroup", _canvasGroup);
}

void Toast::ShowToast(const std::string& mess, float height, float time) {
    message_ = mess;
    if (eng::Text* text = _text.get()) text->SetText(mess);
    eng::Transform* t = transform();
    eng::Tweening::Kill(t);
    t->SetLocalScale({1, 1, 1});
    _duration = time;
    // A message shorter than its pop still settles back to its size.
    const float settle = std::max(time - 1.0f, 0.0f);

    if (eng::CanvasGroup* group = _canvasGroup.get()) {
        eng::Tweening::Kill(group);
        group->SetAlpha(1.0f);
        eng::TweenFade(group, 0.0f, FADE_TIME).SetDelay(settle).SetUpdate(true);
    }
    eng::Sequence pop = eng::Tweening::Sequence();
    pop.Append(eng::TweenScale(t, POP_SCALE, POP_TIME).SetEase(eng::Ease::OutSine))
        .Append(eng::TweenScale(t, 1.0f, settle).SetEase(eng::Ease::InOutSine))
        .SetTarget(t)
        .SetUpdate(true);
    // The rise is measured from the position at this moment, so the caller must place the toast
    // before calling ShowToast.
    eng::TweenLocalMoveY(t, t->localPosition().y + height, time).SetEase(eng::Ease::OutSine).SetUpdate(true);

    if (auto* rect = dynamic_cast<eng::RectTransform*>(t)) eng::LayoutRebuilder::Rebuild(*rect);

    eng::Ref<eng::GameObject> self(gameObject());
    // With a time of 3 the object is destroyed at 3.1 seconds, after the rise has ended. The Ref
    // covers an object that went earlier.
    eng::Tweening::DelayedCall(
        time + DESTROY_AFTER,
        [self] {
            if (eng::GameObject* go = self.get()) eng::Destroy(go);
        },
        true)
        .SetTarget(this);
}

void Toast::OnDestroy() {
    eng::Tweening::Kill(transform());
    if (eng::CanvasGroup* group = _canvasGroup.get()) eng::Tweening::Kill(group);
    eng::Tweening::Kill(this);
}
