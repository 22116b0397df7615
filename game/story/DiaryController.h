#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Configs.h"

#include <array>
#include <functional>
#include <span>
#include <string_view>

namespace eng {
class Animator;
class GameObject;
class Transform;
}  // namespace eng
class DiaryPage;
class FlipMechanic;

// The diary: an open book on the home screen with the two pages of the current story, the
// writing hand, the diary's continue-story control and the frame around the battle entry. The
// story flow hands it pages (InitDiary), turns it to the next story (ShowNextStory) and hears
// from it when the narration is written (ContinueStory calls GameController::PrepareNextStory).
// Two live in the main scene: the main diary and the event story's diary.
class DiaryController : public eng::Behaviour {
    ENG_TYPE(DiaryController)
public:
    static constexpr eng::Vector3 CAM_DIARY_POS{0.0f, 7.0f, Configs::CAM_Z_DAILY};
    static constexpr eng::Vector3 DEFAULT_HAND_POS{0.0f, -55.0f, 0.0f};
    static constexpr float HAND_RETURN_TIME = 0.5f;
    // After a page turn the home controls come back this much later.
    static constexpr float SHOW_HOME_DELAY = 1.5f;
    static constexpr std::string_view IS_WRITING = "IsWriting";
    static constexpr std::string_view SHOW_MREC_MAX = "show_mrec_MAX";

    void Fields(eng::FieldVisitor& v) override;

    // Puts the pages (left, right) in the book; pages already there stay, others are destroyed.
    // The hand goes to rest and the continue control is hidden.
    void InitDiary(std::span<const eng::Ref<DiaryPage>> pages);
    // Turns the leaf from the current pages to `nextPages` (left, right), one second; the home
    // controls come back SHOW_HOME_DELAY after the turn.
    void ShowNextStory(std::span<const eng::Ref<DiaryPage>> nextPages);
    // The home screen's diary state: camera, home buttons and the continue control on; or off.
    void EnableContinueStory(bool isEnable);
    void SetActiveContinue(bool isActive);
    // The narration is written: the hand returns to rest, then the level is completed.
    void ContinueStory();
    // Both stop the hand's tweens and call `callback` on arrival; WriteAction writes on the way.
    void MoveHand(eng::Vector3 position, float duration, std::function<void()> callback);
    void WriteAction(eng::Vector3 position, float duration, std::function<void()> callback);
    void SetAnimation(bool isWriting);
    void ActiveHand(bool isActive);
    void ActiveFrameBattle(bool isActive);

    class FlipMechanic* FlipMechanic() const {
        return _flipMechanic.get();
    }
    DiaryPage* Page(int index) const { return _pages.at(index).get(); }
    eng::Transform* PageParent(int index) const { return _pageParent.at(index).get(); }
    eng::Transform* Hand() const { return _hand.get(); }
    eng::Animator* HandAnimator() const { return _animator.get(); }
    eng::GameObject* BtnContinueStory() const { return _btnContinueStory.get(); }
    eng::GameObject* FrameBattle() const { return _frameBattle.get(); }
    eng::Vector3 DefaultHandPos() const { return _defaultHandPos; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Routine ShowHomeLater();
    void PlacePage(int index, DiaryPage* page);
    void KillHandTweens();
    void OnClickContinueStory();

    eng::Ref<class FlipMechanic> _flipMechanic;
    std::array<eng::Ref<eng::Transform>, 2> _pageParent;
    eng::Ref<eng::Transform> _hand;
    eng::Ref<eng::Animator> _animator;
    eng::Ref<eng::GameObject> _btnContinueStory;
    eng::Ref<eng::GameObject> _frameBattle;
    eng::Vector3 _defaultHandPos = DEFAULT_HAND_POS;
    std::array<eng::Ref<DiaryPage>, 2> _pages;
};
