#include "game/shell/UIManager.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/shell/AnimateText.h"
#include "game/core/AppOpenAdManager.h"
#include "sdk/FirebaseManager.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/TW_Data.h"

using TallowindSDK::MediationManager;
using TallowindSDK::TW_Data;

namespace {
void SetShown(eng::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void SetShown(eng::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
}  // namespace

void UIManager::Fields(eng::FieldVisitor& v) {
    v("_overLayTop", _overLayTop);
    v("_splashScreen", _splashScreen);
    v("_coinPanel", _coinPanel);
    v("_textCoin", _textCoin);
    v("_btnBuild", _btnBuild);
    v("_btnHalloween", _btnHalloween);
    v("_adsHalloween", _adsHalloween);
    v("_notiDollHouse", _notiDollHouse);
}

void UIManager::Start() {
    SetShown(_coinPanel.get(), false);
    EnableHalloween(false);
    SetShown(_adsHalloween.get(), UserData::IsFirstPlayHalloween());
}

void UIManager::ShowSplash(bool isEnable, std::function<void()> callBack, float time) {
    _isShowSplash = isEnable;
    MediationManager* mediation = MediationManager::Instance();
    if (isEnable && mediation) {
        if (mediation->IsShowingMrec) mediation->ShowMrec(false, true);
        if (mediation->IsShowingBanner) mediation->ShowBanner(false, true);
    }
    eng::CanvasGroup* splash = _splashScreen.get();
    if (GameManager* boot = GameManager::Instance()) boot->PauseGame(false);
    else eng::Time::SetTimeScale(1.0f);
    if (!splash) {
        eng::Log::Warning("TW Error: the home screen has no splash cover; going on without the fade");
        if (!isEnable && mediation) {
            if (mediation->IsShowingMrec) mediation->ShowMrec(true, true);
            if (mediation->IsShowingBanner) mediation->ShowBanner(true, true);
        }
        if (callBack) callBack();
        return;
    }
    splash->gameObject()->SetActive(true);
    splash->SetAlpha(isEnable ? 0.0f : 1.0f);
    eng::DOTween::Kill(splash);
    eng::Ref<UIManager> self(this);
    splashFade_ = eng::DOFade(splash, isEnable ? 1.0f : 0.0f, time)
                      .SetUpdate(true)
                      .OnComplete([self, isEnable, callBack = std::move(callBack)] {
                          if (!isEnable) {
                              if (MediationManager* m = MediationManager::Instance()) {
                                  if (m->IsShowingMrec) m->ShowMrec(true, true);
                                  if (m->IsShowingBanner) m->ShowBanner(true, true);
                              }
                          }
                          if (callBack) callBack();
                          if (!isEnable && self) SetShown(self->_splashScreen.get(), false);
                      });
}

void UIManager::SetActiveBtnBuildHome(bool isActive) {
    // Before the remote values are ready the caller's wish stands.
    if (TallowindSDK::FirebaseManager::IsReady() && !TW_Data::GetBoolData("enable_doll_house")) isActive = false;
    SetShown(_btnBuild.get(), isActive);
}

void UIManager::CheckActiveBtnDollHouse() {
    if (!TW_Data::GetBoolData("enable_doll_house")) SetShown(_btnBuild.get(), false);
}

void UIManager::EnableHalloween(bool isEnable) {
    SetShown(_btnHalloween.get(), isEnable && TW_Data::GetBoolData("enable_halloween"));
}

void UIManager::EnableTextCoin(bool isEnable) {
    SetShown(_coinPanel.get(), isEnable);
    if (isEnable) {
        if (AnimateText* text = _textCoin.get()) text->SetText(UserData::Coin(), false);
    }
}

void UIManager::ActiveCoinPanel(bool isActive) { SetShown(_coinPanel.get(), isActive); }

void UIManager::UpdateCoin() {
    if (AnimateText* text = _textCoin.get()) text->SetText(UserData::Coin(), true);
}

void UIManager::ShowConnectionView() {
    IsBlockConnection = true;
    if (!connectionView_) {
        if (auto prefab = eng::Resources::Load<eng::Prefab>(CONNECTION_VIEW_PATH)) {
            eng::Transform* layer = _overLayTop ? _overLayTop.get() : transform();
            connectionView_ = eng::Instantiate(prefab, layer);
        }
    }
    if (AppOpenAdManager* aoa = AppOpenAdManager::Instance()) aoa->ShowMrec(false);
    eng::GameObject* view = connectionView_.get();
    if (!view) {
        eng::Log::Warning("TW Error: the connection notice {} could not be opened", CONNECTION_VIEW_PATH);
        return;
    }
    view->SetActive(true);
    view->transform()->SetAsLastSibling();
}

eng::GameObject* UIManager::ConnectionView() const { return connectionView_.get(); }
eng::GameObject* UIManager::NotiDollHouse() const { return _notiDollHouse.get(); }
eng::Button* UIManager::BtnBuild() const { return _btnBuild.get(); }
eng::Button* UIManager::BtnHalloween() const { return _btnHalloween.get(); }
