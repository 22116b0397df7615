/*
 * Keeps an eye option in step with the doll: applying and releasing both snap it back to its slot
 * at once, and only the alpha tells them apart, 0 while worn and 1 while on offer.
 */
#include "game/dressup/MkEyes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/Utils.h"

void MkEyes::Fields(eng::FieldVisitor& v) {
    v("_mkType", _mkType);
    v("_slot", _slot);
    v("_index", _index);
}

eng::Vector3 MkEyes::GetOriginPos() const {
    if (const eng::Transform* slot = _slot.get()) return slot->position();
    eng::Log::Error("TW Error: MkEyes has no slot");
    return transform()->position();
}

void MkEyes::ReturnToSlot() {
    if (eng::Transform* slot = _slot.get()) {
        transform()->SetParent(slot);
    } else {
        eng::Log::Error("TW Error: MkEyes has no slot");
    }
    transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void MkEyes::SetAlpha(float alpha) {
    // Sets the whole colour, so any tint on the sprite becomes white.
    if (eng::SpriteRenderer* sprite = GetComponent<eng::SpriteRenderer>()) sprite->SetColor({1.0f, 1.0f, 1.0f, alpha});
}

void MkEyes::EquipItem() {
    ReturnToSlot();
    SetAlpha(0.0f);
    Utils::SetLayer(transform(), Configs::LAYER_2D);
}

void MkEyes::OnRelease() {
    // Stopped before the snap, or a running tween would pull the option out of its slot again.
    eng::Tweening::Kill(transform());
    ReturnToSlot();
    Utils::SetLayer(transform(), Configs::LAYER_2D);
    SetAlpha(1.0f);
}

void MkEyes::OnDestroy() { eng::Tweening::Kill(transform()); }
