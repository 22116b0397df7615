#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/shell/Popup.h"

#include <vector>

namespace eng {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace eng

// UIManager::ShowStoryComplete loads "Views/StoryComplete" and calls OnShow().
//
// Closes a finished (or skipped) story: NOTHANKS_VALUE coins with "no thanks", which becomes
// clickable NOTHANKS_DELAY game seconds after the view shows and is followed by an interstitial
// request, or ADS_VALUE coins for a completed rewarded advertisement. Fireworks play while it is
// open; when it has closed the diary moves on to the next story. The fireworks are interface
// pieces animated by tweens, since particles are not drawn over an overlay canvas.
class StoryComplete : public Popup {
    ENG_TYPE(StoryComplete)
public:
    static constexpr int NOTHANKS_VALUE = 100;
    static constexpr int ADS_VALUE = 300;
    static constexpr float NOTHANKS_DELAY = 2.0f;
    static constexpr float NOTHANKS_FADE = 0.5f;
    static constexpr float FIREWORK_INTERVAL = 0.5f;
    // A firework throws its pieces (the children of its element) outward and fades them.
    static constexpr float FIREWORK_RADIUS = 220.0f;
    static constexpr float FIREWORK_SPREAD = 0.8f;
    static constexpr float FIREWORK_POP = 0.25f;
    static constexpr float FIREWORK_FADE = 0.4f;
    // Game seconds of the closing routine: before the coins are added, then before the close.
    static constexpr float DELAY_COIN = 1.0f;
    static constexpr float DELAY_CLOSE = 1.2f;
    // Where the card sits while the medium rectangle shows beside it.
    static inline const eng::Vector3 FRAME_MREC_POS{0.0f, -150.0f, 0.0f};

    void Fields(eng::FieldVisitor& v) override;

    void OnShow() override;
    void OnClickAds();
    void OnClickNothanks();
    // Closes without fade.
    void OnClickHide(bool isFade) override;
    // The card has no close control: back takes "no thanks" once it can be tapped, so the story
    // is still paid and the diary still turns.
    void OnBackKey() override;

    // A choice was made; the coins are on their way and the view will close.
    bool IsReceiving() const { return receiving_; }
    bool IsNothanksClickable() const;
    // How many fireworks have gone off since the view showed.
    int FireworksPlayed() const { return fireworksPlayed_; }
    eng::RectTransform* Frame() const { return _frame.get(); }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Receive(int value);
    eng::Routine DelayClose(int value);
    eng::Routine PlayFireworks();
    static void PlayFirework(eng::GameObject* firework, int index);
    void StopNothanksFade();
    void OnClosed();

    eng::Ref<eng::GameObject> _btnAds;
    eng::Ref<eng::CanvasGroup> _btnNothanks;
    std::vector<eng::Ref<eng::GameObject>> _fireWork;
    eng::Ref<eng::GameObject> _iconDiamon;
    eng::Ref<eng::Text> _textReward;
    eng::Ref<eng::RectTransform> _frame;

    eng::RoutineHandle fireworks_;
    eng::RoutineHandle delayClose_;
    eng::Tween nothanksFade_;
    bool receiving_ = false;
    int fireworksPlayed_ = 0;
    // The card's authored place, where it goes back to without the medium rectangle.
    eng::Vector3 frameHome_{0, 0, 0};
    std::vector<eng::Ref<eng::GameObject>> burst_;
    int adsListener_ = 0;
    int nothanksListener_ = 0;
};
