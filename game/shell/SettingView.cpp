/*
 * Wires the popup's close button to a handler that hides the popup with a fade and then runs the
 * callback last stored by Init, if there is one.
 */
#include "game/shell/SettingView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void SettingView::Awake() {
    eng::GameObject* close = BtnClose();
    if (eng::Button* button = close ? close->GetComponent<eng::Button>() : nullptr) {
        closeListener_ = button->onClick().AddListener([this] { OnClickClose(); });
    }
}

void SettingView::OnDestroy() {
    eng::GameObject* close = BtnClose();
    if (eng::Button* button = close ? close->GetComponent<eng::Button>() : nullptr) {
        button->onClick().RemoveListener(closeListener_);
    }
}

void SettingView::Init(std::function<void()> callback) { _callback = std::move(callback); }

void SettingView::OnClickClose() {
    // A tap while the view is still animating closes nothing, so it calls nothing either.
    if (!IsAllowClick()) return;
    // The callback follows as soon as OnClickHide returns; nothing here waits for the fade to
    // finish.
    OnClickHide(true);
    if (_callback) _callback();
}
