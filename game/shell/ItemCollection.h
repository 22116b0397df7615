#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng
class CollectionDataSO;

// One entry of the collection list: its picture, background and title, the mask over a locked
// entry, the chosen marker and the entry's place among the chosen ones.
class ItemCollection : public eng::Behaviour {
    ENG_TYPE(ItemCollection)
public:
    void Fields(eng::FieldVisitor& v) override;

    void InitItem(std::shared_ptr<CollectionDataSO> data);
    // Locked: the unlock hint as a toast. Unlocked: chosen or unchosen.
    void OnClickItem();
    void SelectItem(bool isSelected);
    void SetMask(bool isLock);
    // The page number shown on the chosen marker, counted from 1.
    void UpdatePage(int index);
    void ChangeLanguage();

    const std::shared_ptr<CollectionDataSO>& Data() const { return Data_; }
    bool IsUnlocked() const { return _isUnlocked; }
    bool IsSelected() const { return isSelected_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void CheckUnlock();

    eng::Ref<eng::Image> _preview;
    eng::Ref<eng::Image> _bg;
    std::vector<eng::Ref<eng::GameObject>> _mask;
    eng::Ref<eng::Text> _textTitle;
    eng::Ref<eng::GameObject> _iconSelect;
    eng::Ref<eng::GameObject> _bgPage;
    eng::Ref<eng::Text> _textPage;
    bool _isUnlocked = false;
    std::shared_ptr<CollectionDataSO> Data_;

    bool isSelected_ = false;
    bool listening_ = false;
    int clickListener_ = 0;
};
