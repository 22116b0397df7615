#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/story/IScriptedSequence.h"
#include "game/story/ScriptedEvent.h"

#include <vector>

namespace eng {
class Camera;
class GameObject;
}  // namespace eng
class ChatBox;
class ModelController;
class PaperTear;
class TutorialHand;

// The first-run doll selection: paper cards scroll past in an endless band, a tap picks one, a
// swipe down tears it open, and a short dialogue hands the freed doll to the story flow.
class SelectModel : public eng::Behaviour, public IScriptedSequence {
    ENG_TYPE(SelectModel)
public:
    // Doll tilt (Euler degrees) of the two halves of a shake.
    static constexpr eng::Vector3 SHAKE_LEFT{0.0f, 0.0f, 1.0f};
    static constexpr eng::Vector3 SHAKE_RIGHT{0.0f, 0.0f, -1.0f};
    static constexpr float SHAKE_HALF_TIME = 0.15f;
    static constexpr float SHAKE_BACK_TIME = 0.1f;

    static constexpr float OPEN_DELAY = 1.0f;
    // A downward swipe tears when it is more than this many pixels below its press.
    static constexpr float TEAR_DISTANCE = 100.0f;
    static constexpr float RAY_LENGTH = 100.0f;

    // Tap hint: the pointer sits left of the card, the invitation shows this long.
    static constexpr float CLICK_TUT_OFFSET_X = -3.0f;
    static constexpr float CLICK_TUT_FADE_DELAY = 0.65f;
    static constexpr float PICKME_TIME = 1.65f;

    // After a pick: the chosen card comes to the centre while the camera waits.
    static constexpr float SELECTED_WAIT = 1.0f;
    static constexpr eng::Vector3 CAM_SWIPE_POS{4.0f, 0.0f, 0.0f};
    static constexpr eng::Vector3 CAM_DIALOG_POS{0.0f, 0.0f, 0.0f};

    // Swipe hint loop: the pointer slides from SWIPE_TUT_TOP to SWIPE_TUT_BOTTOM beside the icon.
    static constexpr float SWIPE_TUT_OFFSET_X = -1.5f;
    static constexpr float SWIPE_TUT_TOP = 8.0f;
    static constexpr float SWIPE_TUT_BOTTOM = -8.0f;
    static constexpr float SWIPE_TUT_START_WAIT = 0.5f;
    static constexpr float SWIPE_TUT_HOLD = 1.0f;
    static constexpr float SWIPE_TUT_MOVE_TIME = 1.0f;
    static constexpr float SWIPE_TUT_FADE_DELAY = 0.5f;
    static constexpr float SWIPE_TUT_END_WAIT = 0.5f;

    // After the tear: camera back, then the dialogue.
    static constexpr float TEAR_CAMERA_WAIT = 1.0f;
    static constexpr float TEAR_DIALOG_WAIT = 1.0f;

    void Fields(eng::FieldVisitor& v) override;

    // Opens the stage: after OPEN_DELAY the cards scroll and taps select.
    void InitSelectModel();
    // IScriptedSequence: a dialogue line is over; the next one plays, or the doll is handed over.
    void GetNextEvent() override;
    // Plays the dialogue line at `_currentDialog` and shakes the doll.
    void TriggetCurrentDialog();
    // The tap hint of card `i` (called by the card as it passes x = 0).
    void SetActiveTutorial(int i);
    // The pointer, set up left of `position`, fades in and out again.
    void ShowClickTutorial(eng::Vector3 position);

    // State, for the story flow and tests.
    bool IsEnable() const { return _isEnable; }
    bool IsCheckSelect() const { return _isCheckSelect; }
    bool IsCheckDrag() const { return _isCheckDrag; }
    int CurrentDialog() const { return _currentDialog; }
    ModelController* SelectedModel() const { return _selectedModel.get(); }
    PaperTear* SelectedPaper() const { return _selectedPaper.get(); }
    const std::vector<eng::Ref<PaperTear>>& ListModel() const { return _listModel; }
    const std::vector<eng::Ref<ChatBox>>& TextPickme() const { return _textPickme; }
    const std::vector<ScriptedEvent>& Dialogue() const { return _scriptedEvent; }
    TutorialHand* TutHand() const { return _tutHand.get(); }
    eng::GameObject* SwipeIcon() const { return _swipeIcon.get(); }
    eng::Vector3 LastTouch() const { return _lastTouch; }

protected:
    void Awake() override;
    void Update() override;

private:
    void CheckSelect();
    void CheckDrag();
    void OnSelectCard(PaperTear* card);
    void TearPaper();
    void ShakeDoll();
    void HideAllPickme();
    void HidePointer();
    // Finishes the dialogue: the story flow takes the doll and the stage closes.
    void HandOver();
    static bool IsTouchBlocked();

    eng::Routine OpenRoutine();
    eng::Routine TutorialRoutine(int i);
    eng::Routine SelectedRoutine();
    eng::Routine SwipeTutorialLoop();
    eng::Routine TearRoutine();

    std::vector<ScriptedEvent> _scriptedEvent;
    eng::Ref<TutorialHand> _tutHand;
    std::vector<eng::Ref<PaperTear>> _listModel;
    std::vector<eng::Ref<ChatBox>> _textPickme;
    eng::Ref<eng::GameObject> _swipeIcon;
    int _currentDialog = 0;
    eng::Ref<ModelController> _selectedModel;
    eng::Ref<PaperTear> _selectedPaper;
    bool _isEnable = false;
    bool _isCheckSelect = false;
    bool _isCheckDrag = false;
    eng::Ref<eng::Camera> _camera;
    eng::Vector3 _lastTouch{0, 0, 0};
    // A press was seen while swipes were watched, so `_lastTouch` belongs to the current drag.
    bool dragPressed_ = false;
};
