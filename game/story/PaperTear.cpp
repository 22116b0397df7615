/*
 * Drives a paper card from its drop into the scene to the moment it is torn and hidden. Awake
 * lifts the card out of view and hooks the tear's animation event, Start drops it in, and Update
 * scrolls it while IsMove is set. OnSelected ends the scrolling for good on this card's side, and
 * PlayAnimation then frees the doll before the tear, whose end event leads to OnCompleteTear.
 */
#include "game/story/PaperTear.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "game/core/Configs.h"
#include "game/dressup/ModelController.h"
#include "game/story/SelectModel.h"

void PaperTear::Fields(eng::FieldVisitor& v) {
    v("_index", _index);
    v("_selectModel", _selectModel);
    v("_bg", _bg);
}

void PaperTear::Awake() {
    _collider = GetComponent<eng::BoxCollider>();
    _animator = GetComponent<eng::Animator>();
    // Caches the doll while it is still a child; once PlayAnimation has detached it, a search of
    // the children would no longer find it.
    GetModel();
    if (!_collider) eng::Log::Error("TW Error: paper card {} has no box collider to tap", gameObject()->name());
    if (!_model) eng::Log::Error("TW Error: paper card {} holds no doll", gameObject()->name());
    if (eng::Animator* animator = _animator.get()) {
        tearEventId_ =
            animator->AddEventCallback(TEAR_END_EVENT, [self = eng::Ref<PaperTear>(this)](const eng::AnimationEvent&) {
                if (PaperTear* card = self.get()) card->OnCompleteTear();
            });
    } else {
        eng::Log::Error("TW Error: paper card {} has no animator to tear with", gameObject()->name());
    }
    const eng::Vector3 p = transform()->position();
    transform()->SetPosition({p.x, START_Y, 0.0f});
}

void PaperTear::Start() {
    // Cards land one after another: index 3 starts after 0.6 s and lands at 1.1 s.
    eng::TweenMoveY(transform(), 0.0f, DROP_TIME).SetDelay(static_cast<float>(_index) * DROP_STAGGER);
}

void PaperTear::OnDestroy() {
    eng::Tweening::Kill(transform());
    // An id of 0 means no callback was registered.
    if (eng::Animator* animator = _animator.get(); animator && tearEventId_ != 0)
        animator->RemoveEventCallback(tearEventId_);
}

void PaperTear::Update() {
    if (!IsMove) return;
    transform()->Translate({SPEED * static_cast<float>(eng::Time::deltaTime()), 0.0f, 0.0f});
    if (transform()->position().x < LEFT_BOUND) {
        transform()->SetPosition(WRAP_POS);
        // Re-arms the hint for the next pass. The card now stands at x = 53, so the check below
        // cannot fire in the same frame.
        _isShowTut = true;
    }
    if (transform()->position().x < TUT_X && _isShowTut) {
        // Cleared at once, so a pass asks for the hint one time and not on every frame left of x =
        // 0.
        _isShowTut = false;
        if (SelectModel* stage = _selectModel.get())
            stage->SetActiveTutorial(_index);
        else
            eng::Log::Error("TW Error: paper card {} has no stage to show its hint", gameObject()->name());
    }
}

void PaperTear::OnSelected(bool isSelected) {
    if (eng::GameObject* bg = _bg.get()) bg->SetActive(false);
    // Update would otherwise keep shifting x against the tweens below.
    IsMove = false;
    if (eng::BoxCollider* collider = _collider.get()) collider->SetEnabled(false);
    eng::Tweening::Kill(transform());
    if (isSelected) {
        eng::TweenMove(transform(), SELECTED_POS, SELECTED_TIME);
        eng::TweenScale(transform(), Configs::MODEL_SCALE_SELETED, SELECTED_TIME);
    } else {
        eng::TweenMoveY(transform(), DROP_OUT_Y, DROP_OUT_TIME);
    }
}

void PaperTear::PlayAnimation() {
    eng::Tweening::Kill(transform());
    if (ModelController* model = GetModel()) {
        eng::Transform* doll = model->transform();
        // Detached, the doll stays visible when the card is deactivated, and the position and
        // scale set next no longer depend on the card's own.
        doll->SetParent(nullptr, true);
        doll->SetPosition(MODEL_POS);
        doll->SetLocalScale(eng::Vector3(Configs::MODEL_SCALE_SELETED));
    }
    if (eng::Animator* animator = _animator.get()) {
        animator->Play(TEAR_STATE);
    } else {
        // Nothing can play the tear or report its end.
        OnCompleteTear();
    }
}

void PaperTear::OnCompleteTear() { gameObject()->SetActive(false); }

ModelController* PaperTear::GetModel() {
    // The true argument includes inactive children, so a hidden doll is found too.
    if (!_model) _model = GetComponentInChildren<ModelController>(true);
    return _model.get();
}
