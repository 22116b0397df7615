/*
 * Connects the two controls of the leave question in Awake and disconnects them in OnDestroy by
 * the ids kept in between. Staying only hides the popup; leaving hands the return home to OnHide
 * as a callback.
 */
#include "game/shell/LeaveStoryView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/shell/UIManager.h"

namespace {
eng::Button* ButtonOn(eng::GameObject* go) { return go ? go->GetComponent<eng::Button>() : nullptr; }
}  // namespace

void LeaveStoryView::Fields(eng::FieldVisitor& v) {
    Popup::Fields(v);
    v("_btnLeave", _btnLeave);
}

void LeaveStoryView::Awake() {
    if (eng::Button* leave = _btnLeave.get()) leaveListener_ = leave->onClick().AddListener([this] { OnClickLeave(); });
    if (eng::Button* stay = ButtonOn(BtnClose()))
        stayListener_ = stay->onClick().AddListener([this] { OnClickStay(); });
}

void LeaveStoryView::OnDestroy() {
    if (eng::Button* leave = _btnLeave.get()) leave->onClick().RemoveListener(leaveListener_);
    if (eng::Button* stay = ButtonOn(BtnClose())) stay->onClick().RemoveListener(stayListener_);
}

void LeaveStoryView::OnClickStay() { OnClickHide(false); }

// The callback captures nothing and looks UIManager up when it runs, so it does not depend on this
// view still existing.
void LeaveStoryView::OnClickLeave() {
    if (!IsAllowClick()) return;
    OnHide([] {
        if (UIManager* ui = UIManager::Instance()) ui->BackToHome();
    });
}
