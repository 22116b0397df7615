/*
 * Brings the doll to its photo position at normal size and takes the picture when it arrives. Both
 * entries tween scale and position together and call GetScreenShot from the move's completion;
 * FromMakeup waits for the kit to leave first. The medium rectangle is requested right after the
 * picture.
 */
#include "game/story/PhotoStage.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/ModelController.h"
#include "game/story/BookController.h"
#include "game/story/GameController.h"
#include "game/story/MakeupStage.h"
#include "game/story/StoryStageShared.h"

void PhotoStage::FromDressing(GameController& g) {
    // The same step number that MakeupStage::Init sets, although makeup is skipped here.
    g._currentStep = 2;
    g.photoStarted_ = true;
    ModelController* doll = g._currentModel.get();
    if (BookController* book = g._fashionBook.get()) book->HideBook();
    if (doll) {
        // The completion runs a second later, so it holds references it can test instead of raw
        // pointers that may have died.
        eng::Ref<GameController> self(&g);
        eng::Ref<ModelController> model(doll);
        eng::Tweening::Kill(doll->transform());
        eng::TweenScale(doll->transform(), 1.0f, GameController::DOLL_MOVE_TIME);
        eng::TweenMove(doll->transform(), {0, 0, 0}, GameController::DOLL_MOVE_TIME).OnComplete([self, model] {
            if (ModelController* m = model.get()) m->GetScreenShot();
            if (GameController* game = self.get()) game->ShowMrectInStory(true);
        });
    } else {
        eng::Log::Error("TW Error: no doll to photograph");
    }
    if (BookController* book = g._fashionBook.get()) book->TriggerTutorialStage(false);
}

eng::Routine PhotoStage::FromMakeup(GameController& g) {
    // 1.75 s for the kit plus 1.0 s of travel puts the photograph about 2.75 s after the start.
    co_await MakeupStage::HideKit(g);
    ModelController* model = g._currentModel.get();
    const GameManager* gm = GameManager::Instance();
    // PasteStage shows the photograph at this same position, so it takes over exactly where the
    // doll stood.
    const eng::Vector3 photoPos = gm ? gm->_mrecDollPos : eng::Vector3{0, -11, 0};
    if (model) {
        eng::Ref<GameController> self(&g);
        eng::Ref<ModelController> dollRef(model);
        eng::Tweening::Kill(model->transform());
        eng::TweenScale(model->transform(), 1.0f, GameController::DOLL_MOVE_TIME);
        eng::TweenMove(model->transform(), photoPos, GameController::DOLL_MOVE_TIME).OnComplete([self, dollRef] {
            GameController* game = self.get();
            ModelController* m = dollRef.get();
            if (!game) return;
            if (m) {
                // The doll may have been deactivated during the move; it is switched on again
                // before its picture is taken.
                if (!m->gameObject()->activeSelf()) m->gameObject()->SetActive(true);
                m->GetScreenShot();
            }
            story_stage::SetShown(game->_makeupKit, false);
            game->ShowMrectInStory(true);
        });
    } else {
        eng::Log::Error("TW Error: no doll to photograph");
    }
    // Runs as soon as the tweens have started, without waiting for the doll to arrive.
    if (MakeupKit* kit = g._makeupKit.get()) kit->ResetKit();
    story_stage::SetShown(g._makeupKit, false);
}
