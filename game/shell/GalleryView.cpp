/*
 * Fills a scrolling list with saved photographs, reusing its entries from one opening to the next.
 * OnShow calls Build before the base popup shows, so the list is current at each opening. Build
 * pairs the nth photograph found with the nth slot of entries_, clones the template when slots run
 * out and hides those left over. OnClickClose hides the view and then runs the callback given to
 * Init.
 */
#include "game/shell/GalleryView.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/dressup/ModelController.h"
#include "game/shell/SavePictureButton.h"

#include <filesystem>
#include <string>
#include <utility>

void GalleryView::Fields(eng::FieldVisitor& v) {
    Popup::Fields(v);
    v("_content", _content);
    v("_template", _template);
    v("_empty", _empty);
}

void GalleryView::Awake() {
    eng::GameObject* close = BtnClose();
    if (eng::Button* button = close ? close->GetComponent<eng::Button>() : nullptr)
        closeListener_ = button->onClick().AddListener([this] { OnClickClose(); });
}

void GalleryView::OnDestroy() {
    eng::GameObject* close = BtnClose();
    if (eng::Button* button = close ? close->GetComponent<eng::Button>() : nullptr)
        button->onClick().RemoveListener(closeListener_);
}

void GalleryView::Init(std::function<void()> onClose) { onClose_ = std::move(onClose); }

void GalleryView::OnClickClose() {
    if (!IsAllowClick()) return;
    OnClickHide(false);
    // The exchange empties onClose_ before the call, so the callback runs once, and a new one it
    // sets through Init is not wiped afterwards.
    if (auto done = std::exchange(onClose_, nullptr)) done();
}

void GalleryView::OnShow() {
    if (!IsAllowClick()) return;
    Build();
    Popup::OnShow();
}

void GalleryView::Build() {
    // The photograph files themselves, as the doll house's list is read from them at start.
    std::vector<int> photos;
    // With an error code is_regular_file does not throw; a file that cannot be examined counts as
    // absent.
    std::error_code ec;
    // Numbers run from CaptureDoll() - 1 down to 0, and gaps are left out: with a count of 4 and
    // file 2 missing, the list is 3, 1, 0.
    for (int i = UserData::CaptureDoll() - 1; i >= 0; --i) {  // newest first
        if (std::filesystem::is_regular_file(ModelController::PhotographFile(i), ec)) photos.push_back(i);
    }
    eng::GameObject* temp = _template.get();
    eng::RectTransform* content = _content.get();
    // Set before the template check, so the empty notice is right even when the list cannot be
    // built.
    if (eng::GameObject* empty = _empty.get()) empty->SetActive(photos.empty());
    if (!temp || !content) {
        eng::Log::Error("TW Error: the gallery has no {}", temp ? "list content" : "entry template");
        return;
    }
    for (std::size_t n = 0; n < photos.size(); ++n) {
        const int index = photos[n];
        eng::GameObject* entry = n < entries_.size() ? entries_[n].get() : nullptr;
        if (!entry) {
            // Local values kept: the panel may still be at scale 0 while it opens.
            entry = eng::Instantiate(temp, content);
            if (!entry) break;
            // An entry that has gone is replaced in its own slot, which keeps slot n matched to
            // photograph n.
            if (n < entries_.size())
                entries_[n] = entry;
            else
                entries_.emplace_back(entry);
        }
        // Name, title and save button use the photograph's number, not its place in the list,
        // since gaps make the two differ.
        entry->SetName("Look" + std::to_string(index));
        entry->SetActive(true);
        if (eng::Transform* photo = entry->transform()->Find("Photo")) {
            if (auto* image = photo->gameObject()->GetComponent<eng::Image>())
                image->SetSprite(GameManager::LoadSprite(ModelController::PhotographFile(index).string()));
        }
        if (eng::Transform* title = entry->transform()->Find("Title")) {
            if (auto* text = title->gameObject()->GetComponent<eng::Text>())
                text->SetText(SavePictureButton::PhotoTitle(index));
        }
        if (eng::Transform* save = entry->transform()->Find("BtnSave")) {
            if (auto* button = save->gameObject()->GetComponent<SavePictureButton>()) button->SetGallery(index);
            save->gameObject()->SetActive(true);
        }
    }
    // Fewer photographs than last time leave spare entries: with 5 slots and 3 photographs, slots
    // 3 and 4 are hidden and kept for reuse.
    for (std::size_t n = photos.size(); n < entries_.size(); ++n) {
        if (eng::GameObject* extra = entries_[n].get()) extra->SetActive(false);
    }
    // Each opening starts at the top of the list; the sideways position is kept.
    content->SetAnchoredPosition({content->anchoredPosition().x, 0});
}

std::vector<eng::GameObject*> GalleryView::Entries() const {
    std::vector<eng::GameObject*> out;
    for (const auto& e : entries_) {
        if (eng::GameObject* go = e.get(); go && go->activeSelf()) out.push_back(go);
    }
    return out;
}
