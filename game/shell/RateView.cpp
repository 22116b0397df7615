/*
 * Takes a tap on a star, lights the row up to it, records that the player has rated and closes the
 * view. Only the last star goes on to the store page and the callback. Awake adds the button
 * listeners and OnDestroy removes them, pairing buttons and ids by index. Taps pass the click gate
 * of Popup, which the hide lowers, so one opening takes one rating.
 */
#include "game/shell/RateView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/localization/Localization.h"
#include "game/shell/UIManager.h"
#include "sdk/Mediation/MediationManager.h"

void RateView::Fields(eng::FieldVisitor& v) {
    Popup::Fields(v);
    v("_stars", _stars);
    v("_btnStars", _btnStars);
    v("_androidLayout", _androidLayout);
    v("_iosLayout", _iosLayout);
    v("_storeUrl", _storeUrl);
}

void RateView::Awake() {
    if (_stars.size() != STAR_COUNT) {
        eng::Log::Error("TW Error: the rate view has {} stars instead of {}", _stars.size(), STAR_COUNT);
    }
    for (std::size_t i = 0; i < _btnStars.size(); ++i) {
        eng::Button* button = _btnStars[i].get();
        const int star = static_cast<int>(i);
        // A missing button still gets an entry of 0, so that starListeners_[i] always belongs to
        // _btnStars[i].
        starListeners_.push_back(button ? button->onClick().AddListener([this, star] { OnClickStars(star); }) : 0);
    }
    eng::GameObject* close = BtnClose();
    if (eng::Button* button = close ? close->GetComponent<eng::Button>() : nullptr) {
        closeListener_ = button->onClick().AddListener([this] { OnClickClose(); });
    }
}

void RateView::OnDestroy() {
    // The listeners hold a bare pointer to this view and must not outlive it. The second bound
    // covers a view whose Awake never filled the ids.
    for (std::size_t i = 0; i < _btnStars.size() && i < starListeners_.size(); ++i) {
        if (eng::Button* button = _btnStars[i].get()) button->onClick().RemoveListener(starListeners_[i]);
    }
    eng::GameObject* close = BtnClose();
    if (eng::Button* button = close ? close->GetComponent<eng::Button>() : nullptr) {
        button->onClick().RemoveListener(closeListener_);
    }
}

void RateView::Start() {
#if defined(__ANDROID__) || defined(_WIN32)
    // Windows builds count as Android here.
    _isAndroid = true;
#else
    _isAndroid = false;
#endif
}

void RateView::OnEnable() {
    Popup::OnEnable();
    // Every offer starts with no star lit.
    UpdateStars(-1);
}

void RateView::InitData(std::function<void()> callback) { _callback = std::move(callback); }

void RateView::UpdateStars(int curStarIndex) {
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        // With 2, stars 0, 1 and 2 light up; with -1 none do. The cast matters: compared as
        // unsigned, -1 would become the largest value and light them all.
        if (eng::GameObject* star = _stars[i].get()) star->SetActive(static_cast<int>(i) <= curStarIndex);
    }
}

void RateView::OnClickStars(int star) {
    // Taps while the view animates in or out would rate twice or reopen the store.
    if (!IsAllowClick()) return;
    if (star < 0 || star >= STAR_COUNT) {
        eng::Log::Error("TW Error: the rate view has no star {}", star);
        return;
    }
    UpdateStars(star);
    // Set for any valid star, before the paths part: index 2 closes the view just below, index 4
    // goes on to the store.
    UserData::SetUniqueKey(Configs::IS_RATED);
    if (star != STAR_COUNT - 1) {
        OnClickHide(false);
        return;
    }
    Utils::Vibrate();
    DirectStore();
}

void RateView::DirectStore() {
    // Coming back from the store shows no app-open advertisement.
    TallowindSDK::MediationManager::IsSkipResumeAds = true;
    bool opened = false;
    if (_storeUrl.empty())
        eng::Log::Error("TW Error: the rate view has no store page to open");
    else if (!eng::UrlOpener::Open(_storeUrl))
        eng::Log::Error("TW Error: the store page could not be opened");
    else
        opened = true;
    if (!opened) ShowStoreFailure();
    // This only starts the hide, so the callback runs while the view is still shrinking, whether
    // or not the store opened.
    OnClickHide(false);
    if (_callback) _callback();
}

void RateView::ShowStoreFailure() {
    Localization* localization = Localization::Instance();
    UIManager* ui = UIManager::Instance();
    // Without the localization or the UI manager the failure shows only in the log.
    if (localization && ui) ui->ShowToast(localization->GetStr(STORE_FAILED_TEXT));
}

void RateView::OnClickClose() {
    // OnClickHide has the same check, but it would come too late to keep the level from being
    // written during an animation.
    if (!IsAllowClick()) return;
    UserData::LastRateLevel(GameManager::GetLevelConfigs());
    OnClickHide(false);
}
