#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class Button;
class CanvasGroup;
class Image;
class ParticleSystem;
}  // namespace eng

// The result panel: the win, lose or draw banner in the current language, confetti and the
// reward on a win, then the two exit buttons. Content: `_resultBanner` (plain layout),
// `_resultBannerMrec` (the layout that leaves room for the medium rectangle), `_buttons` (the
// buttons' group), `_confeti`, and the two buttons `_btnPlayStory` and `_btnReplay`.
class BattleResultUI : public eng::Behaviour {
    ENG_TYPE(BattleResultUI)
public:
    static constexpr float BANNER_DELAY = 0.5f;
    static constexpr float WIN_WAIT = 3.5f;
    static constexpr float OTHER_WAIT = 3.0f;
    static constexpr float MREC_MOVE_TIME = 1.0f;
    static constexpr float MREC_DOLL_SCALE = 1.1f;
    static constexpr int REWARD_TYPE_BATTLE = 1;

    void Fields(eng::FieldVisitor& v) override;

    void ShowBattleResult(int ranking);

    bool IsWin() const { return _isWin; }
    eng::Image* TempBanner() const { return _tempBanner.get(); }
    eng::Image* Banner() const { return _resultBanner.get(); }
    eng::Image* BannerMrec() const { return _resultBannerMrec.get(); }
    eng::ParticleSystem* Confeti() const { return _confeti.get(); }
    eng::CanvasGroup* Buttons() const { return _buttons.get(); }
    eng::Button* BtnPlayStory() const { return _btnPlayStory.get(); }
    eng::Button* BtnReplay() const { return _btnReplay.get(); }
    // The buttons take touches.
    bool IsDone() const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    eng::Routine ResultSequence(bool withMrec);

    eng::Ref<eng::Image> _resultBanner;
    eng::Ref<eng::Image> _resultBannerMrec;
    eng::Ref<eng::CanvasGroup> _buttons;
    eng::Ref<eng::ParticleSystem> _confeti;
    eng::Ref<eng::Image> _tempBanner;
    bool _isWin = false;
    eng::Ref<eng::Button> _btnPlayStory;
    eng::Ref<eng::Button> _btnReplay;
};
