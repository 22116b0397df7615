/*
 * Names the game's current state by testing conditions in a fixed order and returning the first
 * that holds. The order is the rule: consent forms, adverts and loading come before whatever lies
 * beneath them, and the open book comes before the story or home screen. Each call looks its
 * objects up afresh and allows for missing ones.
 */
#include "app/FrameState.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/ModelController.h"
#include "game/shell/UIManager.h"
#include "game/story/BookController.h"
#include "game/story/DiaryController.h"
#include "game/story/FlipMechanic.h"
#include "game/story/GameController.h"
#include "game/story/SelectModel.h"
#include "sdk/KitStartup.h"
#include "sdk/services/AdNetwork.h"
#include "sdk/services/ConsentService.h"
#include "sdk/services/KitServices.h"

namespace {

bool Shown(const eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// A missing diary, or one without a flip, counts as not turning.
bool Turning(const DiaryController* diary) {
    const FlipMechanic* flip = diary ? diary->FlipMechanic() : nullptr;
    return flip && flip->IsFlipping;
}

}  // namespace

std::string FrameState::Current() {
    using namespace TallowindSDK::services;
    KitServices* kit = TallowindSDK::KitStartup::Services();
    if (ConsentService* consent = kit ? kit->consent() : nullptr; consent && consent->IsFormShowing()) return "consent";
    if (AdNetwork* ads = kit ? kit->adNetwork() : nullptr; ads && ads->IsFullScreenShowing()) return "advertisement";
    const GameManager* gm = GameManager::Instance();
    if (!gm || gm->IsLoading) return "loading";
    if (gm->IsSceneLoading()) return "scene load";
    const UIManager* ui = UIManager::Instance();
    if (ui && ui->IsShowSplash()) return "splash";
    GameController* game = GameController::Instance();
    // Without a GameController there is no doll or book to ask about, so the active scene's name
    // tells such scenes apart.
    if (!game) return "scene " + eng::SceneManager::GetActiveScene().name;
    if (Turning(game->DiaryBook()) || Turning(game->DiaryNoel())) return "page turn";
    if (ui && ui->IsShowPopup) return "popup";
    if (Shown(game->SelectModel())) return "doll selection";
    if (Shown(game->MakeupKit())) return "makeup";
    // A hidden book falls through to the story and home tests; a shown one returns here either
    // way.
    if (const BookController* book = game->FashionBook(); Shown(book)) {
        const FlipMechanic* flip = book->FlipMechanic();
        return flip && flip->IsFlipping ? "book page turn" : "dressing";
    }
    if (game->CurrentStory()) return "story";
    if (gm->IsHome()) return "home";
    return "other";
}
