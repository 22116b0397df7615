/*
 * Ties the retry and close buttons of a notice popup to one way out. Both end in
 * OnClickHide(false), which clears UIManager's IsBlockConnection before the base popup closes, and
 * retry gets there once Utils::CheckInternetConnection() succeeds. Awake keeps the listener ids
 * that OnDestroy hands back.
 */
#include "game/shell/ConnectionView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/core/Utils.h"
#include "game/localization/Localization.h"
#include "game/shell/UIManager.h"

void ConnectionView::Fields(eng::FieldVisitor& v) {
    Popup::Fields(v);
    v("_btnRetry", _btnRetry);
}

void ConnectionView::Awake() {
    if (eng::Button* retry = _btnRetry.get()) retryListener_ = retry->onClick().AddListener([this] { OnClickRetry(); });
    eng::GameObject* close = BtnClose();
    if (eng::Button* button = close ? close->GetComponent<eng::Button>() : nullptr) {
        closeListener_ = button->onClick().AddListener([this] { OnClickHide(false); });
    }
}

void ConnectionView::OnDestroy() {
    // The listeners capture a plain this, so they must be off the buttons before the view is gone.
    if (eng::Button* retry = _btnRetry.get()) retry->onClick().RemoveListener(retryListener_);
    eng::GameObject* close = BtnClose();
    if (eng::Button* button = close ? close->GetComponent<eng::Button>() : nullptr) {
        button->onClick().RemoveListener(closeListener_);
    }
}

void ConnectionView::OnShow() { Popup::OnShow(); }

void ConnectionView::OnClickHide(bool isFade) {
    // A close refused during the show animation keeps the block with the notice.
    if (!IsAllowClick()) return;
    if (UIManager* ui = UIManager::Instance()) ui->IsBlockConnection = false;
    Popup::OnClickHide(isFade);
}

void ConnectionView::OnClickRetry() {
    if (!IsAllowClick()) return;
    if (Utils::CheckInternetConnection()) {
        OnClickHide(false);
        return;
    }
    Localization* localization = Localization::Instance();
    UIManager* ui = UIManager::Instance();
    // The toast needs both: Localization for its words and UIManager to show it. When both are
    // absent the log names Localization alone.
    if (!localization || !ui) {
        eng::Log::Error("TW Error: still no network, and no {} to say so",
                        localization ? "home screen" : "Localization");
        return;
    }
    ui->ShowToast(localization->GetStr(NO_CONNECTION_TEXT));
}
