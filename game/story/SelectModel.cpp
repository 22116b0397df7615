/*
 * Leads the player from a row of cards to a chosen doll, in stages gated by three flags that
 * Update polls. InitSelectModel opens picking after a delay; a tap found by raycast stores the
 * card and its doll, and a later swipe down tears the card. Tearing clears the flags, and from
 * then on the dialogue advances through GetNextEvent until HandOver passes the doll on and hides
 * the stage. Picking, tearing and handing over each stop the running routines first, so hints and
 * loops of the previous stage do not leak into the next.
 */
#include "game/story/SelectModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/CameraController.h"
#include "game/core/Configs.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/dressup/ModelController.h"
#include "game/shell/TutorialHand.h"
#include "game/shell/UIManager.h"
#include "game/story/ChatBox.h"
#include "game/story/GameController.h"
#include "game/story/IScriptedEvent.h"
#include "game/story/PaperTear.h"

#include <cstddef>

namespace {

// The components are searched one by one with dynamic_cast, since a performer is known by its
// interface and not by a component type. The first match in component order wins; a null object
// gives null.
IScriptedEvent* PerformerOn(eng::GameObject* go) {
    if (!go) return nullptr;
    for (eng::Component* c : go->GetComponents<eng::Component>())
        if (auto* performer = dynamic_cast<IScriptedEvent*>(c)) return performer;
    return nullptr;
}

void MoveCamera(const eng::Vector3& position) {
    if (CameraController* camera = CameraController::Instance())
        camera->MoveCamera(position);
    else
        eng::Log::Error("TW Error: the doll selection has no camera controller to move");
}

}  // namespace

void SelectModel::Fields(eng::FieldVisitor& v) {
    v("_scriptedEvent", _scriptedEvent);
    v("_tutHand", _tutHand);
    v("_listModel", _listModel);
    v("_textPickme", _textPickme);
    v("_swipeIcon", _swipeIcon);
}

// A card's place in the list must equal its Index, because both are used to find it. With Index 1
// on the card at place 2, picking that card would mark the one at place 1 as selected. A mismatch
// is logged and the stage goes on.
void SelectModel::Awake() {
    _camera = eng::Camera::main();
    for (std::size_t k = 0; k < _listModel.size(); ++k) {
        const PaperTear* card = _listModel[k].get();
        if (!card)
            eng::Log::Error("TW Error: the doll selection has no card at place {}", k);
        else if (card->Index() != static_cast<int>(k))
            eng::Log::Error("TW Error: the doll selection's card at place {} has Index {}", k, card->Index());
    }
    // Bubbles are looked up by card index; a card beyond the end of this list gets the pointer
    // hint without a bubble.
    if (_textPickme.size() != _listModel.size())
        eng::Log::Error("TW Error: the doll selection has {} invitation bubbles for {} cards", _textPickme.size(),
                        _listModel.size());
}

void SelectModel::InitSelectModel() {
    if (!isActiveAndEnabled()) {
        eng::Log::Error("TW Error: the doll selection was opened while hidden");
        return;
    }
    StartRoutine(OpenRoutine());
}

eng::Routine SelectModel::OpenRoutine() {
    co_await eng::WaitForSeconds(OPEN_DELAY);
    for (const eng::Ref<PaperTear>& card : _listModel)
        if (PaperTear* c = card.get()) c->IsMove = true;
    // Update does nothing until this is set, so taps during the opening delay are ignored.
    _isEnable = true;
    _isCheckSelect = true;
}

void SelectModel::Update() {
    if (!_isEnable) return;
    if (_isCheckSelect) CheckSelect();
    if (_isCheckDrag) CheckDrag();
}

bool SelectModel::IsTouchBlocked() {
    const UIManager* ui = UIManager::Instance();
    // Without a UIManager no popup is assumed, but a touch over the UI still blocks.
    return (ui && ui->IsShowPopup) || Utils::IsOverUI();
}

void SelectModel::CheckSelect() {
    // A tap counts on release. The same release cannot begin a swipe, since swipes are watched
    // only after SELECTED_WAIT and need a fresh press.
    if (!eng::Input::GetMouseButtonUp(0) || IsTouchBlocked()) return;
    const eng::Camera* cam = _camera.get();
    if (!cam) {
        eng::Log::Error("TW Error: the doll selection has no camera to pick a card with");
        return;
    }
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(cam->ScreenPointToRay(eng::Input::mousePosition()), hit, RAY_LENGTH) || !hit.gameObject)
        return;
    PaperTear* card = hit.gameObject->GetComponent<PaperTear>();
    if (!card) return;
    // A card that was hit but is not in the list is ignored, because its Index would say nothing
    // about this selection.
    for (const eng::Ref<PaperTear>& listed : _listModel)
        if (listed.get() == card) {
            OnSelectCard(card);
            return;
        }
}

void SelectModel::OnSelectCard(PaperTear* card) {
    card->IsMove = false;
    _selectedPaper = card;
    _selectedModel = card->GetModel();
    // Kept at once: the choice holds even if the player leaves before tearing.
    UserData::ModelIndex(card->Index());
    for (std::size_t k = 0; k < _listModel.size(); ++k)
        if (PaperTear* c = _listModel[k].get()) c->OnSelected(static_cast<int>(k) == card->Index());
    // Must come before SelectedRoutine is started, or it would stop that too. It also cuts off
    // hint routines before they can hide their bubbles, which is why HideAllPickme follows.
    StopAllRoutines();
    HidePointer();
    _isCheckSelect = false;
    HideAllPickme();
    StartRoutine(SelectedRoutine());
}

eng::Routine SelectModel::SelectedRoutine() {
    co_await eng::WaitForSeconds(SELECTED_WAIT);
    _isCheckDrag = true;
    // Forgets any earlier press, so the swipe is measured from one made after this point.
    dragPressed_ = false;
    MoveCamera(CAM_SWIPE_POS);
    // Does not return by itself; TearPaper ends it by stopping the routines.
    co_await SwipeTutorialLoop();
}

// One round lasts 3 s: 0.5 s of pause, 1 s holding at the top, 1 s sliding from 8 to -8, and 0.5 s
// at the end. The hand and the icon are fetched again after a wait, since either may be gone by
// then.
eng::Routine SelectModel::SwipeTutorialLoop() {
    for (;;) {
        co_await eng::WaitForSeconds(SWIPE_TUT_START_WAIT);
        eng::GameObject* icon = _swipeIcon.get();
        if (icon) icon->SetActive(true);
        // With no icon the hand is placed around the origin, at x = -1.5.
        const eng::Vector3 iconPos = icon ? icon->transform()->position() : eng::Vector3{0, 0, 0};
        if (TutorialHand* tut = _tutHand.get()) {
            // A move left from the round before would pull the hand away from its new starting
            // point.
            eng::Tweening::Kill(tut->transform());
            tut->SetupTutHand({iconPos.x + SWIPE_TUT_OFFSET_X, SWIPE_TUT_TOP, iconPos.z});
            tut->FadeIn();
        }
        co_await eng::WaitForSeconds(SWIPE_TUT_HOLD);
        if (TutorialHand* tut = _tutHand.get())
            eng::TweenMoveY(tut->transform(), SWIPE_TUT_BOTTOM, SWIPE_TUT_MOVE_TIME);
        co_await eng::WaitForSeconds(SWIPE_TUT_MOVE_TIME);
        if (TutorialHand* tut = _tutHand.get()) tut->FadeOut(SWIPE_TUT_FADE_DELAY);
        co_await eng::WaitForSeconds(SWIPE_TUT_END_WAIT);
    }
}

void SelectModel::CheckDrag() {
    // A press that begins over the UI or under a popup leaves dragPressed_ false, so dragging on
    // from it does not tear.
    if (eng::Input::GetMouseButtonDown(0) && !IsTouchBlocked()) {
        _lastTouch = eng::Input::mousePosition();
        dragPressed_ = true;
    }
    if (dragPressed_ && eng::Input::GetMouseButton(0)) {
        // Screen y grows upwards: a swipe down lowers it.
        if (_lastTouch.y - eng::Input::mousePosition().y > TEAR_DISTANCE) {
            TearPaper();
            return;
        }
    }
    if (eng::Input::GetMouseButtonUp(0)) dragPressed_ = false;
}

void SelectModel::TearPaper() {
    // Ends the endless swipe hint, and has to run before TearRoutine is started below.
    StopAllRoutines();
    if (PaperTear* paper = _selectedPaper.get())
        paper->PlayAnimation();
    else
        eng::Log::Error("TW Error: the doll selection tore with no card chosen");
    // With the flags down Update ignores input, so a further swipe cannot tear twice.
    _isEnable = false;
    _isCheckSelect = false;
    _isCheckDrag = false;
    dragPressed_ = false;
    if (eng::GameObject* icon = _swipeIcon.get()) icon->SetActive(false);
    HidePointer();
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::PAPER_TEAR, 1.0f);
    StartRoutine(TearRoutine());
}

eng::Routine SelectModel::TearRoutine() {
    co_await eng::WaitForSeconds(TEAR_CAMERA_WAIT);
    MoveCamera(CAM_DIALOG_POS);
    co_await eng::WaitForSeconds(TEAR_DIALOG_WAIT);
    if (GameController* game = GameController::Instance()) game->ActiveDollHouse(true);
    if (_scriptedEvent.empty()) {
        // Nothing would ever report; the player must not be left waiting.
        eng::Log::Error("TW Error: the doll selection has no dialogue; dressing starts at once");
        HandOver();
    } else {
        TriggetCurrentDialog();
    }
}

void SelectModel::TriggetCurrentDialog() {
    // Outside the script nothing is played and nothing reported.
    if (_currentDialog < 0 || _currentDialog >= static_cast<int>(_scriptedEvent.size())) return;
    const ScriptedEvent& se = _scriptedEvent[static_cast<std::size_t>(_currentDialog)];
    eng::GameObject* target = se.Target.get();
    if (target) target->SetActive(true);
    IScriptedEvent* performer = PerformerOn(target);
    if (!performer) {
        // A line nobody performs would never report and hold the first run forever.
        eng::Log::Error("TW Error: doll selection line {} has no performer; skipped", _currentDialog);
        GetNextEvent();
        return;
    }
    performer->OnTrigger(se);
    ShakeDoll();
}

void SelectModel::GetNextEvent() {
    // `_selectedModel` is set by the pick, so a report arriving earlier must not advance the
    // dialogue.
    if (!_selectedModel) {
        eng::Log::Error("TW Error: the doll selection was told a line ended before a doll was freed");
        return;
    }
    ++_currentDialog;
    // With three lines, the third report raises the index from 2 to 3 and hands the doll over.
    if (_currentDialog < static_cast<int>(_scriptedEvent.size()))
        TriggetCurrentDialog();
    else
        HandOver();
}

void SelectModel::HandOver() {
    if (GameController* game = GameController::Instance())
        game->OnPlayerSelectDoll(_selectedModel.get());
    else
        eng::Log::Error("TW Error: the doll selection has no story flow to hand the doll to");
    StopAllRoutines();
    gameObject()->SetActive(false);
}

void SelectModel::ShakeDoll() {
    ModelController* doll = _selectedModel.get();
    if (!doll) return;
    eng::Transform* t = doll->transform();
    // A shake cut short leaves the doll tilted; the new one starts from that tilt and still ends
    // at zero, 0.4 s later.
    eng::Tweening::Kill(t);
    eng::Tweening::Sequence()
        .Append(eng::TweenLocalRotate(t, SHAKE_LEFT, SHAKE_HALF_TIME))
        .Append(eng::TweenLocalRotate(t, SHAKE_RIGHT, SHAKE_HALF_TIME))
        .Append(eng::TweenLocalRotate(t, eng::Vector3{0, 0, 0}, SHAKE_BACK_TIME))
        .SetTarget(t);
}

void SelectModel::SetActiveTutorial(int i) {
    if (!isActiveAndEnabled()) return;
    StartRoutine(TutorialRoutine(i));
}

eng::Routine SelectModel::TutorialRoutine(int i) {
    const auto index = static_cast<std::size_t>(i);
    // The sign is tested before the index is used, because a negative `i` turns into a huge
    // unsigned value.
    PaperTear* card = i >= 0 && index < _listModel.size() ? _listModel[index].get() : nullptr;
    if (!card) {
        eng::Log::Error("TW Error: the doll selection has no card {} to show a hint for", i);
        co_return;
    }
    ShowClickTutorial(card->transform()->position());
    // Kept as a Ref across the wait below, so a bubble destroyed in the meantime is skipped
    // instead of touched.
    eng::Ref<ChatBox> bubble = index < _textPickme.size() ? _textPickme[index] : eng::Ref<ChatBox>{};
    if (ChatBox* box = bubble.get()) {
        box->gameObject()->SetActive(true);
        box->OnManualShow();
    }
    co_await eng::WaitForSeconds(PICKME_TIME);
    if (ChatBox* box = bubble.get()) box->gameObject()->SetActive(false);
}

void SelectModel::ShowClickTutorial(eng::Vector3 position) {
    TutorialHand* tut = _tutHand.get();
    if (!tut) {
        eng::Log::Error("TW Error: the doll selection has no tutorial hand");
        return;
    }
    eng::Tweening::Kill(tut->transform());
    tut->SetupTutHand({position.x + CLICK_TUT_OFFSET_X, position.y, 0.0f});
    // The callback holds a Ref and not the raw pointer, as the hand may be gone when the fade-in
    // ends.
    tut->FadeIn([hand = eng::Ref<TutorialHand>(tut)] {
        if (TutorialHand* h = hand.get()) h->FadeOut(CLICK_TUT_FADE_DELAY);
    });
}

void SelectModel::HideAllPickme() {
    for (const eng::Ref<ChatBox>& bubble : _textPickme)
        if (ChatBox* box = bubble.get()) box->gameObject()->SetActive(false);
}

void SelectModel::HidePointer() {
    if (TutorialHand* tut = _tutHand.get()) {
        eng::Tweening::Kill(tut->transform());
        tut->gameObject()->SetActive(false);
    }
}
