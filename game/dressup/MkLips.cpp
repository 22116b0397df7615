/*
 * Opens a lipstick when it is picked and glides it home when it is released. The stick and its cap
 * are tweened separately, and a release closes the cap while the stick is still on its way.
 */
#include "game/dressup/MkLips.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/SFXManager.h"
#include "game/core/Utils.h"

void MkLips::Fields(eng::FieldVisitor& v) {
    v("_mkType", _mkType);
    v("_slot", _slot);
    v("_cap", _cap);
    v("_index", _index);
}

eng::Vector3 MkLips::GetOriginPos() const {
    if (const eng::Transform* slot = _slot.get()) return slot->position();
    eng::Log::Error("TW Error: MkLips has no slot");
    return transform()->position();
}

void MkLips::OnPick() {
    EnableCap(true);
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::LIPSTICK_OPEN);
}

void MkLips::OnRelease() {
    eng::Tweening::Kill(transform());
    if (eng::Transform* slot = _slot.get()) {
        // Parented first, because the zero position and rotation below are relative to the slot.
        transform()->SetParent(slot);
    } else {
        eng::Log::Error("TW Error: MkLips has no slot");
    }
    eng::TweenScale(transform(), 1.0f, RETURN_TIME);
    eng::TweenLocalMove(transform(), {0.0f, 0.0f, 0.0f}, RETURN_TIME);
    eng::TweenLocalRotate(transform(), {0.0f, 0.0f, 0.0f}, RETURN_TIME);
    Utils::SetLayer(transform(), Configs::LAYER_2D);
    EnableCap(false);
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::LIPSTICK_CLOSE);
}

void MkLips::EnableCap(bool isOpen) {
    eng::SpriteRenderer* cap = _cap.get();
    if (!cap) {
        eng::Log::Error("TW Error: MkLips has no cap");
        return;
    }
    // The fade belongs to the renderer and the slide to its transform, so both are stopped.
    // Otherwise a quick open and close would leave two tweens pulling the cap in opposite
    // directions.
    eng::Tweening::Kill(cap);
    eng::Tweening::Kill(cap->transform());
    eng::TweenFade(cap, isOpen ? 0.0f : 1.0f, CAP_TIME);
    eng::TweenLocalMoveY(cap->transform(), isOpen ? CAP_OPEN_Y : CAP_CLOSE_Y, CAP_TIME);
}

// The cap is a separate object, so its tweens need stopping as well as the stick's.
void MkLips::OnDestroy() {
    eng::Tweening::Kill(transform());
    if (eng::SpriteRenderer* cap = _cap.get()) {
        eng::Tweening::Kill(cap);
        eng::Tweening::Kill(cap->transform());
    }
}
