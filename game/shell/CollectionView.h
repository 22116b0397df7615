#pragma once

// Opened by UIManager::ShowCollectionView(), which loads "Views/CollectionView" once under the
// popup layer, activates it, calls Reset() and then OnShow().

#include "engine/core/Object.h"
#include "game/shell/Popup.h"

#include <functional>
#include <vector>

namespace eng {
class ScrollRect;
}
class ItemCollection;

// The bonus-outfit collections: entries unlock by their keys, and up to MAX_SELECTED unlocked
// ones are chosen; the story book and the battle add their pages after their own.
class CollectionView : public Popup {
    ENG_TYPE(CollectionView)
public:
    void Fields(eng::FieldVisitor& v) override;

    void OnShow() override;
    void OnClickHide(bool isFade) override;
    // Called once when the view is next closed (the launcher gives back the rectangle the view
    // hid); replaces any earlier one.
    void SetOnClosed(std::function<void()> closed) { onClosed_ = std::move(closed); }
    // Chooses the entry, or unchooses it when it is chosen; a choice beyond MAX_SELECTED drops
    // the oldest. isUpdated stores the choices.
    void OnSelectItem(ItemCollection* item, bool isUpdated);

    const std::vector<eng::Ref<ItemCollection>>& ListSelected() const { return _listSelected; }
    const std::vector<eng::Ref<ItemCollection>>& ListItem() const { return listItem_; }
    bool IsInit() const { return _isInit; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void BuildList();
    void SaveChoices();

    eng::Ref<eng::ScrollRect> _scrollRect;
    eng::Ref<ItemCollection> _tempItem;
    bool _isInit = false;
    std::function<void()> onClosed_;
    std::vector<eng::Ref<ItemCollection>> _listSelected;

    std::vector<eng::Ref<ItemCollection>> listItem_;
    int closeListener_ = 0;
};
