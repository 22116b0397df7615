#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

namespace eng {
class CanvasGroup;
class GameObject;
}  // namespace eng

// The story book that holds the wardrobe pages. So far: the continue control that the doll
// drives with its worn-item count, and the reaction-bubble gate the doll asks after an equip.
class BookController : public eng::Behaviour {
    ENG_TYPE(BookController)
public:
    static constexpr int ITEM_REQUIRED = 1;

    void Fields(eng::FieldVisitor& v) override;

    // Shows the continue control when count >= ITEM_REQUIRED, else hides it.
    void CheckEnableContinue(int count);
    // True while no reaction bubble exists.
    bool IsEnableChatBox() const;
    // Makes the reaction bubble; needs the bubble component, which is not in the game yet, so
    // for now it only keeps the line index moving.
    void ShowChatBox();

    bool IsContinueShown() const;
    int LastChatIndex() const { return _lastChatIndex; }

private:
    eng::Ref<eng::CanvasGroup> _btnNext;
    eng::Ref<eng::GameObject> _chatBox;
    int _lastChatIndex = -1;
};
