/*
 * Takes the finished photograph from its arrival to its place in the story's stage.
 * SetModelScreenShot puts the picture on the material, swaps the doll for the photograph and
 * starts Carry, which runs hand and stage one after the other and ends in Paste. Paste shrinks the
 * photograph, and its completion hides it, attaches the model to the story and offers the skip
 * button. The controller's endgame_ handle holds the running carry.
 */
#include "game/story/PasteStage.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ModelController.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"
#include "game/story/StoryData.h"

void PasteStage::SetModelScreenShot(GameController& g, std::shared_ptr<eng::Texture> texture) {
    if (!texture) eng::Log::Error("TW Error: the doll's photograph came without a picture");
    if (const auto& material = g._modelScreenShot.PhotoMaterial)
        material->SetTexture(ModelScreenShot::SCREEN_SHOT_PROPERTY, texture);
    else
        eng::Log::Error("TW Error: the story controller has no photograph material");
    if (eng::GameObject* photo = g._modelScreenShot.PhotoObject.get()) {
        const GameManager* gm = GameManager::Instance();
        // Without a GameManager the photograph falls back to (0, -11, 0), the same fallback the
        // makeup path of PhotoStage uses for the doll.
        photo->transform()->SetPosition(gm ? gm->_mrecDollPos : eng::Vector3{0, -11, 0});
        photo->SetActive(true);
    } else {
        eng::Log::Error("TW Error: the story controller has no photograph object");
    }
    // The doll being photographed: the story's, else (outside a story) the one in the scene.
    ModelController* doll = g._currentModel.get();
    if (!doll) doll = eng::FindObjectOfType<ModelController>();
    if (doll) doll->gameObject()->SetActive(false);
    // A second photograph replaces a carry still under way, so two never move the hand at once.
    g.StopRoutine(g.endgame_);
    g.endgame_ = g.StartRoutine(Carry(g));
}

eng::Routine PasteStage::Carry(GameController& g) {
    // Without hand, photograph or story the sequence ends here and the photograph stays where it
    // was shown.
    if (!g._hand || !g._modelScreenShot.PhotoObject || !g._currentStory) co_return;
    co_await eng::WaitForSeconds(Configs::TRANSITION_TIME);
    HandController* hand = g._hand.get();
    eng::GameObject* photo = g._modelScreenShot.PhotoObject.get();
    if (!hand || !photo) co_return;
    hand->ScriptedPick(photo->transform());
    if (StoryData* story = g._currentStory.get()) story->ShowDiaryPage(false);
    co_await eng::WaitForSeconds(Configs::TRANSITION_TIME);
    // Both are fetched again after each wait, because the objects can be destroyed while the
    // routine is suspended; pointers from before the wait must not be reused.
    hand = g._hand.get();
    StoryData* story = g._currentStory.get();
    if (!hand || !story) co_return;
    hand->StartJiggling();
    // The signal turns MoveIn's callback into something the routine can wait for; the hand sets
    // off only after it has fired.
    eng::RoutineSignal storyIn;
    story->MoveIn([storyIn] { storyIn.Fire(); });
    co_await storyIn.Wait();
    hand = g._hand.get();
    const StoryData* stage = g._currentStory.get();
    if (!hand || !stage) co_return;
    eng::RoutineSignal handIn;
    // The target is read after the stage has moved in, not before.
    hand->MoveHand(stage->ModelPos(), GameController::HAND_TO_STORY_TIME, [handIn] { handIn.Fire(); });
    co_await handIn.Wait();
    Paste(g);
}

void PasteStage::Paste(GameController& g) {
    eng::GameObject* photo = g._modelScreenShot.PhotoObject.get();
    if (!photo) return;
    eng::Ref<GameController> self(&g);
    // Shrinks to 0.75 within 0.3 s; the rest of the ending hangs on this tween completing.
    eng::TweenScale(photo->transform(), GameController::PASTE_SCALE, GameController::PASTE_TIME)
        .SetEase(eng::Ease::OutSine)
        .OnComplete([self] {
            GameController* game = self.get();
            if (!game) return;
            ResetModelScreenShot(*game);
            if (StoryData* story = game->_currentStory.get()) story->AttachModel();
            if (HandController* hand = game->_hand.get()) hand->CancelAnim();
            if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::PHOTO_PASTED, 1.0f);
            if (UIManager* ui = UIManager::Instance()) ui->ActiveButtonSkipStory(true);
        });
}

void PasteStage::ResetModelScreenShot(GameController& g) {
    eng::GameObject* photo = g._modelScreenShot.PhotoObject.get();
    if (!photo) return;
    // A tween left running would overwrite the scale and position set below.
    eng::Tweening::Kill(photo->transform());
    // Parent first: the local scale and position that follow are then relative to the controller.
    photo->transform()->SetParent(g.transform());
    photo->transform()->SetLocalScale(eng::Vector3(1.0f));
    photo->transform()->SetLocalPosition({0, 0, 0});
    photo->SetActive(false);
}
