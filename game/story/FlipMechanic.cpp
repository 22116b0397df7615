#include "game/story/FlipMechanic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

void FlipMechanic::Fields(eng::FieldVisitor& v) {
    v("_rootSkeleton", _rootSkeleton);
    v("_pageMaterial", _pageMaterial);
}

void FlipMechanic::Awake() {
    _animator = eng::Ref<eng::Animator>(gameObject()->GetComponent<eng::Animator>());
    if (!_animator)
        eng::Log::Error("TW Error: FlipMechanic {} has no animator; the leaf will not move", gameObject()->name());
}

void FlipMechanic::Start() {
    // Hidden until the first turn, unless a turn began before this first frame.
    if (!IsFlipping) gameObject()->SetActive(false);
}

void FlipMechanic::OnDisable() {
    // The turn's wait stops with the effect; a later turn must not be refused for it.
    IsFlipping = false;
    // The pages' pictures are theirs to keep or let go; each turn sets its faces anew. A material
    // another leaf has set since is left alone.
    for (std::size_t i = 0; i < _pageMaterial.size(); ++i) {
        eng::Material* material = _pageMaterial[i].get();
        const std::shared_ptr<eng::Texture> mine = faceTexture_[i].lock();
        if (material && mine && material->GetTexture(MAIN_TEX) == mine) material->SetTexture(MAIN_TEX, nullptr);
        faceTexture_[i].reset();
    }
}

void FlipMechanic::SetTexture(int index, std::shared_ptr<eng::Texture> texture) {
    if (index < 0 || index >= static_cast<int>(_pageMaterial.size())) {
        eng::Log::Error("TW Error: FlipMechanic {} has no leaf face {}", gameObject()->name(), index);
        return;
    }
    eng::Material* material = _pageMaterial[index].get();
    if (!material) {
        eng::Log::Error("TW Error: FlipMechanic {} has no material for leaf face {}", gameObject()->name(), index);
        return;
    }
    faceTexture_[index] = texture;
    material->SetTexture(MAIN_TEX, std::move(texture));
}

void FlipMechanic::DoFlip(bool isNext, std::function<void()> callback) {
    if (IsFlipping) return;
    gameObject()->SetActive(true);
    if (!gameObject()->activeInHierarchy()) {
        eng::Log::Error("TW Error: FlipMechanic {} is hidden with its book; the page turns without the leaf",
                        gameObject()->name());
        gameObject()->SetActive(false);
        if (callback) callback();
        return;
    }
    if (eng::Transform* rig = _rootSkeleton.get()) rig->SetLocalEulerAngles({0.0f, ROOT_ANGLE[isNext ? 1 : 0], 0.0f});
    if (eng::Animator* animator = _animator.get()) animator->Play(isNext ? NEXT_PAGE : PREV_PAGE);
    IsFlipping = true;
    StartRoutine(Flip(std::move(callback)));
}

eng::Routine FlipMechanic::Flip(std::function<void()> callback) {
    co_await eng::WaitForSeconds(FLIP_TIME);
    // Cleared before the callback, so a callback that calls DoFlip again gets its turn instead of
    // being dropped by the guard there.
    IsFlipping = false;
    if (callback) callback();
    // The callback may have started the next turn.
    if (!IsFlipping) gameObject()->SetActive(false);
}
