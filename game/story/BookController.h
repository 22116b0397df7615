#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace eng {
class CanvasGroup;
}  // namespace eng
class ChatBox;
class LocalizeSO;

// The story book that holds the wardrobe pages. So far: the continue control that the doll
// drives with its worn-item count, and the reaction bubble the doll asks for after an equip.
class BookController : public eng::Behaviour {
    ENG_TYPE(BookController)
public:
    static constexpr int ITEM_REQUIRED = 1;
    // Where the reaction bubble sits on the book, and its size there.
    static constexpr eng::Vector3 CHAT_BOX_POS{29.0f, 7.0f, 0.0f};
    static constexpr float CHAT_BOX_SCALE = 2.0f;

    void Fields(eng::FieldVisitor& v) override;

    // Shows the continue control when count >= ITEM_REQUIRED, else hides it.
    void CheckEnableContinue(int count);
    // True while no reaction bubble exists.
    bool IsEnableChatBox() const;
    // Shows the next reaction line in a bubble on the book; nothing while one is up.
    void ShowChatBox();

    bool IsContinueShown() const;
    int LastChatIndex() const { return _lastChatIndex; }
    ChatBox* CurrentChatBox() const { return _chatBox.get(); }

private:
    eng::Ref<eng::CanvasGroup> _btnNext;
    eng::Ref<ChatBox> _chatBox;
    int _lastChatIndex = -1;
    std::vector<std::shared_ptr<LocalizeSO>> _emoteData;
};
