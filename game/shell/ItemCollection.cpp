/*
 * Shows one collection's data in a list entry and turns clicks into either a hint or a selection.
 * InitItem stores the data, then refreshes the caption and the lock; later language events and
 * re-enabling refresh the same parts again. A click only reports to the parent CollectionView, and
 * the marker changes through SelectItem and UpdatePage.
 */
#include "game/shell/ItemCollection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageEvent.h"
#include "game/localization/Localization.h"
#include "game/shell/CollectionDataSO.h"
#include "game/shell/CollectionView.h"
#include "game/shell/UIManager.h"
#include "sdk/SDKManager.h"

#include <string>

void ItemCollection::Fields(eng::FieldVisitor& v) {
    v("_preview", _preview);
    v("_bg", _bg);
    v("_mask", _mask);
    v("_textTitle", _textTitle);
    v("_iconSelect", _iconSelect);
    v("_bgPage", _bgPage);
    v("_textPage", _textPage);
}

void ItemCollection::Awake() {
    if (eng::Button* button = GetComponent<eng::Button>()) {
        clickListener_ = button->onClick().AddListener([this] { OnClickItem(); });
    }
    // listening_ records whether the subscription was made, so OnDestroy stops listening only for
    // an entry that started.
    if (LanguageEvent::instance()) {
        LanguageEvent::StartListening<&ItemCollection::ChangeLanguage>(Localization::CHANGE_LANG, this);
        listening_ = true;
    }
}

void ItemCollection::OnDestroy() {
    if (eng::Button* button = GetComponent<eng::Button>()) button->onClick().RemoveListener(clickListener_);
    if (listening_) LanguageEvent::StopListening<&ItemCollection::ChangeLanguage>(Localization::CHANGE_LANG, this);
}

// The collection may have been unlocked while the entry was inactive, so the cached lock is read
// again on each enable. Before InitItem there is no data and the entry shows as locked.
void ItemCollection::OnEnable() { CheckUnlock(); }

void ItemCollection::InitItem(std::shared_ptr<CollectionDataSO> data) {
    Data_ = std::move(data);
    if (!Data_) {
        eng::Log::Error("TW Error: a collection entry has no collection; it stays locked");
    } else {
        if (eng::Image* preview = _preview.get()) {
            preview->SetSprite(Data_->Preview());
            preview->SetNativeSize();
        }
        if (eng::Image* bg = _bg.get()) bg->SetSprite(Data_->Bg());
    }
    // Both calls read Data_, so they come after it is stored. With null data the title keeps its
    // old text and the mask goes on.
    ChangeLanguage();
    CheckUnlock();
}

void ItemCollection::ChangeLanguage() {
    eng::Text* title = _textTitle.get();
    if (!title || !Data_) return;
    title->SetText(Data_->Title());
    if (const Localization* localization = Localization::Instance()) title->SetFont(localization->GetFont());
}

// Refreshes the cached _isUnlocked together with the mask. OnClickItem trusts this cache, so an
// unlock made while the entry stays enabled counts only after the next CheckUnlock.
void ItemCollection::CheckUnlock() {
    if (!Data_) {
        _isUnlocked = false;
        SetMask(true);
        return;
    }
    _isUnlocked = Data_->IsUnlocked();
    SetMask(!_isUnlocked);
}

// Changes the mask objects only; whether a click selects depends on _isUnlocked.
void ItemCollection::SetMask(bool isLock) {
    for (const eng::Ref<eng::GameObject>& mask : _mask) {
        if (eng::GameObject* go = mask.get()) go->SetActive(isLock);
    }
}

void ItemCollection::OnClickItem() {
    if (!Data_) return;
    if (!_isUnlocked) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowToast(Data_->Detail());
        else
            eng::Log::Error("TW Error: no home screen to show the hint of collection {}", Data_->Index());
        return;
    }
    CollectionView* view = GetComponentInParent<CollectionView>();
    if (!view) {
        eng::Log::Error("TW Error: collection entry {} is not in a collection view", Data_->Index());
        return;
    }
    view->OnSelectItem(this, true);
    TallowindSDK::SDKManager::AddTrackingEventOnce(TallowindSDK::SDKManager::Events::COLLECTION_USE);
}

void ItemCollection::SelectItem(bool isSelected) {
    isSelected_ = isSelected;
    if (eng::GameObject* icon = _iconSelect.get()) icon->SetActive(isSelected);
    if (eng::GameObject* page = _bgPage.get()) page->SetActive(isSelected);
}

void ItemCollection::UpdatePage(int index) {
    if (eng::Text* page = _textPage.get()) page->SetText(std::to_string(index));
}
