/*
 * Moves the doll between dressing and makeup by tweening its transform and switching book, kit and
 * camera around it. The two directions mirror each other: Init turns off the worn items' colliders
 * and brings the kit in once the doll has arrived, while Backtrack waits out HideKit before it
 * restores colliders, size, place and book. No state is kept here; both work on what the passed
 * GameController holds.
 */
#include "game/story/MakeupStage.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "game/core/Configs.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/ModelController.h"
#include "game/story/BookController.h"
#include "game/story/GameController.h"
#include "game/story/StoryStageShared.h"

void MakeupStage::Init(GameController& g) {
    g._currentStep = 2;
    // Grown to the makeup size, the doll's clothes would reach in front of the kit's tools.
    SetWornItemsTouchable(g, false);
    if (BookController* book = g._fashionBook.get()) book->HideBook();
    if (ModelController* doll = g._currentModel.get()) {
        eng::Ref<GameController> self(&g);
        // A tween still running on the doll would pull against the two started below.
        eng::Tweening::Kill(doll->transform());
        eng::TweenScale(doll->transform(), GameController::DOLL_MAKEUP_SCALE, GameController::DOLL_MOVE_TIME)
            .SetDelay(GameController::MAKEUP_DELAY);
        eng::TweenMove(doll->transform(), GameController::DOLL_MAKEUP_POS, GameController::DOLL_MOVE_TIME)
            .SetDelay(GameController::MAKEUP_DELAY)
            .OnComplete([self] {
                // Runs when the move ends, 0.25 s of delay plus 1.0 s of travel, so the kit
                // arrives 1.25 s after the call.
                if (GameController* game = self.get()) story_stage::SetShown(game->_makeupKit, true);
            });
    } else {
        eng::Log::Error("TW Error: no doll to make up");
        // Without a doll no tween will finish, so the kit is shown at once.
        story_stage::SetShown(g._makeupKit, true);
    }
    story_stage::MoveCamera({0, 0, 0}, GameController::MAKEUP_DELAY);
}

eng::Routine MakeupStage::HideKit(GameController& g) {
    if (MakeupKit* kit = g._makeupKit.get()) kit->HideKit();
    co_await eng::WaitForSeconds(GameController::HIDE_MAKEUP_TIME);
}

eng::Routine MakeupStage::Backtrack(GameController& g) {
    // The doll keeps its makeup size and place for these 1.75 s; doll and book are looked up only
    // afterwards, as either may be gone by then.
    co_await HideKit(g);
    story_stage::MoveCamera(GameController::CAM_STORY_POS);
    SetWornItemsTouchable(g, true);
    if (ModelController* doll = g._currentModel.get()) {
        eng::Tweening::Kill(doll->transform());
        eng::TweenMove(doll->transform(), GameController::DOLL_DRESS_POS, GameController::DOLL_MOVE_TIME);
        eng::TweenScale(doll->transform(), Configs::MODEL_SCALE, GameController::DOLL_MOVE_TIME);
    }
    if (BookController* book = g._fashionBook.get()) {
        book->gameObject()->SetActive(true);
        book->ShowBook(true);
    }
    story_stage::SetShown(g._makeupKit, false);
}

void MakeupStage::SetWornItemsTouchable(GameController& g, bool isTouchable) {
    ModelController* doll = g._currentModel.get();
    if (!doll) return;
    for (ItemWearable* item : doll->gameObject()->GetComponentsInChildren<ItemWearable>()) {
        // Items not worn keep whatever collider state they have.
        if (!item->IsEquiped()) continue;
        if (eng::BoxCollider* collider = item->gameObject()->GetComponent<eng::BoxCollider>())
            collider->SetEnabled(isTouchable);
    }
}
