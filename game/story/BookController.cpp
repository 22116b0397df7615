#include "game/story/BookController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

void BookController::Fields(eng::FieldVisitor& v) { v("_btnNext", _btnNext); }

void BookController::CheckEnableContinue(int count) {
    eng::CanvasGroup* btn = _btnNext.get();
    if (!btn) {
        eng::Log::Warning("TW Error: BookController has no continue control");
        return;
    }
    btn->gameObject()->SetActive(count >= ITEM_REQUIRED);
}

bool BookController::IsContinueShown() const {
    const eng::CanvasGroup* btn = _btnNext.get();
    return btn && btn->gameObject()->activeSelf();
}

bool BookController::IsEnableChatBox() const { return !_chatBox; }

void BookController::ShowChatBox() {
    if (_chatBox) return;
    ++_lastChatIndex;
}
