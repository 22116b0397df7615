#pragma once

#include "engine/core/Object.h"
#include "game/shell/Popup.h"

#include <functional>
#include <vector>

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng
class SavePictureButton;

// "My looks", opened from the home screen: every photograph of a finished doll so far (the files
// the doll house's photographs are read from), newest first, each with its story's title
// and the "save picture" control. The list scrolls (by finger or mouse wheel).
// Content: the Popup fields, "_content" (the list's content), "_template" (an inactive entry with
// children "Photo" (Image), "Title" (Text) and "BtnSave" (SavePictureButton)), "_empty" (shown
// when there is no photograph yet).
class GalleryView : public Popup {
    ENG_TYPE(GalleryView)
public:
    void Fields(eng::FieldVisitor& v) override;

    void OnShow() override;
    // Called when the gallery is closed (replacing any earlier one).
    void Init(std::function<void()> onClose);
    void OnClickClose();
    // The entries shown, newest photograph first.
    std::vector<eng::GameObject*> Entries() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Build();

    eng::Ref<eng::RectTransform> _content;
    eng::Ref<eng::GameObject> _template;
    eng::Ref<eng::GameObject> _empty;
    std::vector<eng::Ref<eng::GameObject>> entries_;
    int closeListener_ = 0;
    std::function<void()> onClose_;
};
