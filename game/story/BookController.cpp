#include "game/story/BookController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/UserData.h"
#include "game/dressup/ObjectsManager.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizeSO.h"
#include "game/story/ChatBox.h"

void BookController::Fields(eng::FieldVisitor& v) {
    v("_btnNext", _btnNext);
    v("_emoteData", _emoteData);
}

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
    if (_emoteData.empty()) {
        eng::Log::Warning("TW Error: BookController has no reaction lines");
        return;
    }
    ObjectsManager* factory = ObjectsManager::Instance();
    if (!factory) {
        eng::Log::Warning("TW Error: ObjectsManager is null");
        return;
    }
    _lastChatIndex = _lastChatIndex + 1 < static_cast<int>(_emoteData.size()) ? _lastChatIndex + 1 : 0;
    const LocalizeSO* line = _emoteData[static_cast<std::size_t>(_lastChatIndex)].get();
    const LocalizeInfo* info = line ? Localization::ForLanguage(line->GetLocalizeInfo(), UserData::LanguageId()) : nullptr;
    if (!info) {
        eng::Log::Warning("TW Error: reaction line {} of the book is empty", _lastChatIndex);
        return;
    }
    ChatBox* box = factory->ShowCustomChatbox(transform()->position());
    if (!box) return;  // the factory has said why
    box->transform()->SetParent(transform(), false);
    box->transform()->SetLocalPosition(CHAT_BOX_POS);
    box->transform()->SetLocalScale({CHAT_BOX_SCALE, CHAT_BOX_SCALE, CHAT_BOX_SCALE});
    _chatBox = box;
    box->SetCustomData(info->TextData, info->AudioData);
}
