#pragma once

#include "game/shell/Popup.h"

#include <functional>
#include <memory>

namespace eng {
class Button;
class Image;
class Sprite;
}  // namespace eng

// UIManager::ShowUnlockView loads "Views/UnlockView" and calls SetupUnlock(preview, callback).
//
// Shows the picture of an item the player cannot afford and unlocks it for a completed rewarded
// advertisement: the callback (the caller's unlock) runs only then, and the view closes. Without
// an advertisement it stays open.
class UnlockView : public Popup {
    ENG_TYPE(UnlockView)
public:
    // Interface units the preview is fitted into: MAX_HEIGHT high, at most MAX_WIDTH wide.
    static constexpr float MAX_HEIGHT = 200.0f;
    static constexpr float MAX_WIDTH = 450.0f;

    // Points the wardrobe's unlock request (ItemWearable::ShowUnlockView) at UIManager's launcher.
    static void BindItemUnlock();

    void Fields(eng::FieldVisitor& v) override;

    void SetupUnlock(std::shared_ptr<eng::Sprite> preview, std::function<void()> callback);
    // The watch button.
    void OnClickReward();

    eng::Image* PreviewImage() const { return _preview.get(); }
    bool HasCallback() const { return static_cast<bool>(_callback); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Image> _preview;
    eng::Ref<eng::Button> _btnReward;
    std::function<void()> _callback;

    int rewardListener_ = 0;
    int closeListener_ = 0;
};
