/*
 * Runs the makeup case from its opening to the moment a look is on the doll. Update turns a tap
 * into a selected tool, the hand fetches it, and a release either applies it or sends it home.
 * Each stage is a tween or hand motion that starts the next from its completion callback, so
 * control passes through chained lambdas rather than one method. interactable_ is the lock between
 * stages, while _selectedMakeup, _isHoldItem and _isBrushReady say what is out. A path that ends
 * without restoring them would leave the case deaf to taps.
 */
#include "game/dressup/MakeupKit.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/dressup/HandController.h"
#include "game/dressup/IMakeup.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/MkCheeks.h"
#include "game/dressup/MkEyes.h"
#include "game/dressup/MkLips.h"
#include "game/dressup/ModelController.h"
#include "game/shell/TutorialHand.h"
#include "game/shell/UIManager.h"

#include <algorithm>
#include <cmath>

void MakeupKit::Fields(eng::FieldVisitor& v) {
    v("_hand", _hand);
    v("_btnNext", _btnNext);
    v("_brush", _brush);
    v("_brushSlot", _brushSlot);
    v("_mkCheeks", _mkCheeks);
    v("_mkLips", _mkLips);
    v("_mkEyes", _mkEyes);
    v("_brushColor", _brushColor);
    v("_brushBaseColor", _brushBaseColor);
    v("_brushTip", _brushTip);
    v("_animator", _animator);
    v("_tutHand", _tutHand);
}

// Tools inherit Behaviour and IMakeup side by side, so the kit stores them as Component references
// and cross-casts at each use. A null component, or one that is not a tool, gives null.
IMakeup* MakeupKit::AsMakeup(eng::Component* component) { return dynamic_cast<IMakeup*>(component); }

IMakeup* MakeupKit::SelectedMakeup() const { return AsMakeup(_selectedMakeup.get()); }

IMakeup* MakeupKit::LastEquipedEyes() const { return AsMakeup(_lastEquipedEyes.get()); }

void MakeupKit::Awake() {
    _cam = eng::Camera::main();
    // The authored height, taken once. FitAboveBanner starts from it every time, so repeated fits
    // do not add up.
    restY_ = transform()->localPosition().y;
    _UIManager = UIManager::Instance();
    if (eng::Animator* animator = _animator.get()) {
        // The id is kept so that OnDestroy can take the callback off again; 0 there means none was
        // registered.
        openCallbackId_ =
            animator->AddEventCallback(OPEN_CALLBACK, [self = eng::Ref<MakeupKit>(this)](const eng::AnimationEvent&) {
                if (MakeupKit* kit = self.get()) kit->OnDoneSetup();
            });
    }
}

void MakeupKit::OnEnable() {
    _isEnable = true;
    // Taps stay locked while the case slides open; OnDoneSetup lifts the lock when the animation
    // raises its event.
    interactable_ = false;
    FitAboveBanner();
}

// Finds the lowest sprite corner relative to the kit, then takes out how far the case is currently
// slid, so the answer is the same at any moment of the opening. With the kit at y = 2, the case at
// -8 and the lowest corner at -12, the offset is -10 and the result is -12 - 2 + 10 = -4.
float MakeupKit::MeasureCaseBottom() const {
    // The case is what the opening animation slides; its resting local y is 0.
    const eng::Transform* box = transform()->Find("Case");
    if (!box) box = transform();
    const float offset = box->position().y - transform()->position().y;
    float lowest = 0.0f;
    bool any = false;
    for (const eng::SpriteRenderer* sprite : box->gameObject()->GetComponentsInChildren<eng::SpriteRenderer>()) {
        if (!sprite->sprite()) continue;
        for (const eng::Vector3& corner : sprite->WorldCorners()) {
            // The first corner replaces the starting 0 outright; otherwise a case lying wholly
            // above world zero would measure as 0.
            lowest = any ? std::min(lowest, corner.y) : corner.y;
            any = true;
        }
    }
    // Zero also stands for "no pictures yet", which FitAboveBanner takes as a reason to measure
    // again.
    return any ? lowest - transform()->position().y - offset : 0.0f;
}

// Converts the band from pixels to world units and lifts the kit by whatever it lacks. With a half
// height of 10 in a 1080 x 1920 window, the band top is -10 + 20 * 170 / 1920 = -8.23. If restY_
// is 0 and caseBottom_ is -9, the lift is -8.23 + 0.5 + 9 = 1.27.
void MakeupKit::FitAboveBanner() {
    const eng::Camera* cam = _cam.get();
    if (!cam) return;
    const float w = static_cast<float>(cam->targetWidth());
    const float h = static_cast<float>(cam->targetHeight());
    // Leaves before fittedFor_ is written and before the division by h.
    if (w <= 0 || h <= 0) return;
    fittedFor_ = {w, h};
    // Measured once the tools have their pictures; a tool out in the hand is not counted.
    if (!caseMeasured_) {
        caseBottom_ = MeasureCaseBottom();
        caseMeasured_ = caseBottom_ != 0.0f;
    }
    // Half the visible height at a distance of -CAM_Z from the camera, which is where the band is
    // compared with the case.
    const float halfHeight = std::tan(glm::radians(cam->fieldOfView()) * 0.5f) * -Configs::CAM_Z;
    // The interface scales with the shorter of the two reference sides.
    const float bandPixels = BOTTOM_BAND_REF * std::min(w / 1080.0f, h / 1920.0f);
    const float bandTop = -halfHeight + 2.0f * halfHeight * bandPixels / h;
    eng::Vector3 p = transform()->localPosition();
    // The lift is clamped at zero: a tall screen leaves the case at its authored height and never
    // lowers it.
    p.y = restY_ + std::max(0.0f, bandTop + BAND_GAP - (restY_ + caseBottom_));
    transform()->SetLocalPosition(p);
}

// The hand and the brush are separate objects moved by tweens this kit starts, so those tweens are
// stopped along with it.
void MakeupKit::OnDestroy() {
    if (HandController* hand = _hand.get()) eng::Tweening::Kill(hand->transform());
    if (eng::Transform* brush = _brush.get()) eng::Tweening::Kill(brush);
    if (eng::Animator* animator = _animator.get(); animator && openCallbackId_ != 0)
        animator->RemoveEventCallback(openCallbackId_);
}

void MakeupKit::OnDoneSetup() {
    // HideKit may have run before the opening animation reached its event; a closing case must not
    // be unlocked.
    if (!_isEnable) return;
    if (HandController* hand = _hand.get()) {
        _model = hand->GetModel();
    } else {
        eng::Log::Error("TW Error: MakeupKit has no hand");
    }
    // The key is stored as soon as the tutorial starts, so the hint loop runs for one opening
    // only. Next stays hidden that time until ReturnHand finishes a trip and shows it.
    if (UserData::CheckUniqueKey(Configs::IS_TUT_MAKEUP)) {
        ShowNext(true);
    } else {
        eng::Log::Info("Show Tut");
        StartRoutine(TutorialLoop());
        ShowNext(false);
        UserData::SetUniqueKey(Configs::IS_TUT_MAKEUP);
    }
    interactable_ = true;
    _isBrushReady = true;
}

// Repeats the hint endlessly, one round taking 1.0 + 1.2 = 2.2 seconds of waiting. SelectMakeup
// ends it through StopAllRoutines.
eng::Routine MakeupKit::TutorialLoop() {
    for (;;) {
        TutorialHand* tut = _tutHand.get();
        if (!tut) {
            eng::Log::Error("TW Error: MakeupKit has no tutorial hand");
            co_return;
        }
        tut->SetupTutHand(TUT_POS);
        tut->FadeIn();
        co_await eng::WaitForSeconds(TUT_SHOW_TIME);
        // Looked up again because the tutorial hand may have been destroyed during the wait.
        if (TutorialHand* shown = _tutHand.get()) shown->FadeOut(TUT_FADE_DELAY);
        co_await eng::WaitForSeconds(TUT_GAP_TIME);
    }
}

void MakeupKit::HideKit() {
    interactable_ = false;
    // Makes a late opening event fall through OnDoneSetup without effect.
    _isEnable = false;
    if (eng::Animator* animator = _animator.get()) animator->SetTrigger(TRIGGER_CLOSE);
}

// Puts everything back without waiting for the hand's trip home, and leaves the kit locked until
// OnDoneSetup runs again.
void MakeupKit::ResetKit() {
    // A tool still out (or being fetched) goes straight back, or it would ride on the hand.
    if (IMakeup* out = SelectedMakeup()) {
        if (HandController* hand = _hand.get()) {
            eng::Tweening::Kill(hand->transform());
            hand->CancelAnim();
        }
        // Called whatever the tool is. Only the brush needs it for blush, since the pan's own
        // OnRelease does nothing.
        ResetBrush();
        out->OnRelease();
    }
    // The applied eye option is invisible in the kit; releasing it makes it available again.
    if (IMakeup* eyes = LastEquipedEyes()) eyes->OnRelease();
    _lastEquipedEyes.reset();
    _selectedMakeup.reset();
    interactable_ = false;
    _isHoldItem = false;
    _isBrushReady = true;
}

void MakeupKit::DisableHandTut() {
    ReleaseItem();
    HideTutHand();
    gameObject()->SetActive(false);
}

bool MakeupKit::IsTouchBlocked() const {
    const UIManager* ui = _UIManager.get();
    // A missing UIManager counts as no popup, leaving only the check for interface under the
    // pointer.
    return (ui && ui->IsShowPopup) || Utils::IsOverUI();
}

void MakeupKit::Update() {
    // Placed once the tools are up (the first frame the kit is open), and again for a resized window.
    if (const eng::Camera* cam = _cam.get();
        cam && (!caseMeasured_ || static_cast<float>(cam->targetWidth()) != fittedFor_.x ||
                static_cast<float>(cam->targetHeight()) != fittedFor_.y))
        FitAboveBanner();
    // The fit above runs even while locked, so a window resized during an animation is still
    // handled.
    if (!interactable_) return;
    const bool blocked = IsTouchBlocked();
    if (eng::Input::GetMouseButtonDown(0)) {
        if (blocked) return;
        // A tap cannot replace a tool that is already selected or held.
        if (!_isHoldItem && !_selectedMakeup) FindToolUnderFinger();
    }
    HandController* hand = _hand.get();
    if (eng::Input::GetMouseButtonUp(0) && !blocked && _isHoldItem && hand) {
        // Must come before TouchPos is read, so that the tests below judge the point of release.
        hand->TakeReleasePoint();
        IMakeup* tool = SelectedMakeup();
        const eng::Vector3 p = hand->TouchPos();
        const ModelController* model = _model.get();
        // The face is tested first, so a release that satisfies both tests applies the tool
        // instead of putting it back.
        if (tool && model && model->CheckInEquiqRangeByY(p, true)) {
            ApplyMakeup();
            return;
        }
        // Only the horizontal distance counts. For a tool from x = 3, a release at x = 10 is 7
        // away and sends it home; at x = 11 it is 8 away, so the tool stays in the hand and the
        // drag goes on.
        if (tool && std::abs(p.x - tool->GetOriginPos().x) <= DROP_THRESHOLD) {
            ReleaseItem();
            return;
        }
    }
    if (_isHoldItem && hand && !blocked) hand->ScriptedDrag();
}

void MakeupKit::FindToolUnderFinger() {
    if (!_cam) _cam = eng::Camera::main();
    const eng::Camera* cam = _cam.get();
    if (!cam) {
        eng::Log::Error("TW Error: MakeupKit has no camera to cast touches through");
        return;
    }
    eng::RaycastHit hit;
    // Only the first object hit is examined, and only its own components, so a tool needs its
    // collider on the same object.
    if (!eng::Physics::Raycast(cam->ScreenPointToRay(eng::Input::mousePosition()), hit) || !hit.gameObject) return;
    for (eng::Behaviour* component : hit.gameObject->GetComponents<eng::Behaviour>()) {
        if (AsMakeup(component)) {
            SelectMakeup(component);
            return;
        }
    }
}

void MakeupKit::SelectMakeup(eng::Component* component) {
    IMakeup* tool = AsMakeup(component);
    if (!tool) return;
    // Set before the fetch, because FetchBrush and FetchTool copy this reference into their
    // callbacks.
    _selectedMakeup = component;
    switch (tool->MkType()) {
        case Configs::MAKE_UP_TYPE::CHEEK:
            // The brush is still gliding to its slot. Clearing the selection lets a later tap try
            // again, since Update ignores taps while one is set.
            if (!_isBrushReady) {
                _selectedMakeup.reset();
                return;
            }
            FetchBrush();
            break;
        case Configs::MAKE_UP_TYPE::EYES:
            // These eyes are already on the doll, so there is nothing to fetch.
            if (tool == LastEquipedEyes()) {
                _selectedMakeup.reset();
                return;
            }
            FetchTool(tool, EYES_SCALE, EYES_ROTATION);
            break;
        default: FetchTool(tool, LIPS_SCALE, LIPS_ROTATION); break;
    }
    HideTutHand();
    // Ends the tutorial loop, which would otherwise set up the hint again after its next wait.
    StopAllRoutines();
    ShowNext(false);
    interactable_ = false;
}

// For blush the hand carries the brush, not the pan: it takes the brush, strokes it over the pan,
// and then the tip takes the pan's colour.
void MakeupKit::FetchBrush() {
    interactable_ = false;
    // Stays false until the last ResetBrush tween ends, or until ResetKit clears it.
    _isBrushReady = false;
    HandController* hand = _hand.get();
    eng::Transform* brush = _brush.get();
    if (!hand || !brush) {
        eng::Log::Error("TW Error: MakeupKit has no hand or brush");
        _selectedMakeup.reset();
        _isBrushReady = true;
        interactable_ = true;
        return;
    }
    // The callback works on the pan chosen now, whatever _selectedMakeup holds by then.
    const eng::Ref<eng::Component> panRef = _selectedMakeup;
    hand->PickMakeup(brush, BRUSH_SCALE, BRUSH_ROTATION, [this, self = eng::Ref<MakeupKit>(this), panRef] {
        // Tested before any member is touched, as the kit may be destroyed while the hand is
        // travelling. The other callbacks follow the same rule.
        if (!self) return;
        IMakeup* dipped = AsMakeup(panRef.get());
        if (!dipped) {
            eng::Log::Error("TW Error: the blush pan the brush went to is gone");
            interactable_ = true;
            return;
        }
        // Already held, but the lock stays on until the dip ends, so a release during the dip is
        // not acted on.
        _isHoldItem = true;
        dipped->OnPick();
        PlaySound(Configs::SOUND_INDEX::DIP_BRUSH);
        const int index = dipped->Index();
        BrushingMotion(dipped->GetOriginPos(), DIP_OFFSET, [this, self, index] {
            if (!self) return;
            // The index is the pan's position among its siblings, so _brushColor must follow the
            // same order. An index outside it keeps the tip's present colour, and play still goes
            // on.
            if (index >= 0 && index < static_cast<int>(_brushColor.size())) {
                SetBrushTip(_brushColor[static_cast<std::size_t>(index)]);
            } else {
                eng::Log::Error("TW Error: MakeupKit has no brush colour for pan {}", index);
            }
            interactable_ = true;
        });
    });
}

void MakeupKit::FetchTool(IMakeup* tool, float scale, float rotation) {
    interactable_ = false;
    HandController* hand = _hand.get();
    if (!hand) {
        eng::Log::Error("TW Error: MakeupKit has no hand");
        _selectedMakeup.reset();
        interactable_ = true;
        return;
    }
    const eng::Ref<eng::Component> toolRef = _selectedMakeup;
    hand->PickMakeup(tool->GetTransform(), scale, rotation, [this, self = eng::Ref<MakeupKit>(this), toolRef] {
        if (!self) return;
        // Unlocked before the tool is checked, so input comes back even if the tool vanished on
        // the way.
        interactable_ = true;
        IMakeup* picked = AsMakeup(toolRef.get());
        if (!picked) return;
        _isHoldItem = true;
        picked->OnPick();
    });
}

ItemWearable* MakeupKit::ResultAt(const std::vector<eng::Ref<ItemWearable>>& results, int index,
                                  const char* what) const {
    // The range is checked before the cast, since -1 would become a huge unsigned index. An empty
    // entry inside the range falls through to the same log line.
    if (index >= 0 && index < static_cast<int>(results.size())) {
        if (ItemWearable* item = results[static_cast<std::size_t>(index)].get()) return item;
    }
    eng::Log::Error("TW Error: MakeupKit has no {} result at {}", what, index);
    return nullptr;
}

// Takes the lock; the chosen branch gives it back when its last motion completes, or through
// ReleaseItem when there is no result to apply.
void MakeupKit::ApplyMakeup() {
    interactable_ = false;
    IMakeup* tool = SelectedMakeup();
    if (!tool) return;
    switch (tool->MkType()) {
        case Configs::MAKE_UP_TYPE::CHEEK: ApplyCheeks(tool); break;
        case Configs::MAKE_UP_TYPE::LIPS: ApplyLips(tool); break;
        case Configs::MAKE_UP_TYPE::EYES: ApplyEyes(tool); break;
    }
}

void MakeupKit::ApplyCheeks(IMakeup* pan) {
    ModelController* model = _model.get();
    ItemWearable* result = ResultAt(_mkCheeks, pan->Index(), "cheek");
    if (!model || !result) {
        // Nothing to put on: the brush goes back clean.
        ReleaseItem();
        return;
    }
    // The colour fades in on the doll while the brush strokes across the returned slot position.
    const eng::Vector3 q = model->EquipMakeup(result, true);
    PlaySound(Configs::SOUND_INDEX::BRUSHING);
    BrushingMotion(q, CHEEK_OFFSET, [this, self = eng::Ref<MakeupKit>(this)] {
        if (!self) return;
        const eng::Transform* slot = _brushSlot.get();
        // The hand goes to the brush's slot rather than the pan. Without a slot it stays where it
        // is, and the callback still runs to unlock the kit.
        const eng::Vector3 rest = slot          ? slot->position()
                                  : _hand.get() ? _hand->transform()->position()
                                                : eng::Vector3{};
        ReturnHand(rest, [this, self] {
            if (!self) return;
            ResetBrush();
            _selectedMakeup.reset();
            interactable_ = true;
            _isHoldItem = false;
        });
    });
}

void MakeupKit::ApplyLips(IMakeup* lipstick) {
    ModelController* model = _model.get();
    ItemWearable* result = ResultAt(_mkLips, lipstick->Index(), "lips");
    if (!model || !result) {
        ReleaseItem();
        return;
    }
    const eng::Vector3 q = model->EquipMakeup(result, true);
    PlaySound(Configs::SOUND_INDEX::BRUSHING);
    BrushingMotion(q, LIPS_OFFSET, [this, self = eng::Ref<MakeupKit>(this)] {
        // _isHoldItem is still true here, which ReleaseItem requires before it will return the
        // lipstick.
        if (self) ReleaseItem();
    });
}

// Eyes are not brushed on. The hand carries the option to the doll's eyes, and the swap happens on
// arrival.
void MakeupKit::ApplyEyes(IMakeup* eyes) {
    ModelController* model = _model.get();
    ItemWearable* result = ResultAt(_mkEyes, eyes->Index(), "eyes");
    if (!model || !result) {
        ReleaseItem();
        return;
    }
    eng::Vector3 target = model->GetSlotPos(result);
    target.x += EYES_SHIFT_X;
    const eng::Ref<eng::Component> toolRef = _selectedMakeup;
    const eng::Ref<ItemWearable> resultRef = result;
    ReturnHand(target, [this, self = eng::Ref<MakeupKit>(this), toolRef, resultRef] {
        if (!self) return;
        IMakeup* applied = AsMakeup(toolRef.get());
        if (applied) applied->EquipItem();
        // Must run before _lastEquipedEyes is overwritten, or the earlier option would stay
        // invisible in the kit.
        if (IMakeup* previous = LastEquipedEyes(); previous && previous != applied) previous->OnRelease();
        _lastEquipedEyes = toolRef;
        interactable_ = true;
        _isHoldItem = false;
        ModelController* doll = _model.get();
        // No fade: the old eyes are destroyed and the new ones are there at once.
        if (doll && resultRef) doll->EquipMakeup(resultRef.get(), false);
        _selectedMakeup.reset();
    });
}

void MakeupKit::ReleaseItem() {
    IMakeup* tool = SelectedMakeup();
    // Does nothing unless a tool is really in the hand, so it can be called at any time.
    if (!_isHoldItem || !tool) return;
    interactable_ = false;
    const eng::Ref<eng::Component> toolRef = _selectedMakeup;
    ReturnHand(tool->GetOriginPos(), [this, self = eng::Ref<MakeupKit>(this), toolRef] {
        if (!self) return;
        ResetBrush();
        if (IMakeup* released = AsMakeup(toolRef.get())) released->OnRelease();
        _selectedMakeup.reset();
        interactable_ = true;
        _isHoldItem = false;
    });
}

// Strokes the hand from side to side around q. The x of `o` is half the stroke's width and its y
// shifts the whole line; its z is ignored. For q = (0, 5) and CHEEK_OFFSET (3, -7.5) the hand runs
// between (-3, -2.5) and (3, -2.5).
void MakeupKit::BrushingMotion(eng::Vector3 q, eng::Vector3 o, std::function<void()> next) {
    HandController* hand = _hand.get();
    if (!hand) {
        eng::Log::Error("TW Error: MakeupKit has no hand");
        // Runs the next step anyway, so the chain still reaches the callback that unlocks the kit.
        if (next) next();
        return;
    }
    eng::Transform* t = hand->transform();
    eng::Tweening::Kill(t);
    const eng::Vector3 from{q.x - o.x, q.y + o.y, q.z};
    const eng::Vector3 to{q.x + o.x, q.y + o.y, q.z};
    const eng::Ref<eng::Transform> handRef = t;
    // The strokes start only once the hand is at `from`, because the looping tween takes its other
    // end from where the hand stands.
    eng::TweenMove(t, from, STROKE_APPROACH_TIME).OnComplete([handRef, to, next = std::move(next)] {
        eng::Transform* moving = handRef.get();
        if (!moving) return;
        eng::TweenMove(moving, to, STROKE_TIME)
            .SetEase(eng::Ease::Linear)
            .SetLoops(STROKE_COUNT, eng::LoopType::Yoyo)
            .OnComplete([next] {
                if (next) next();
            });
    });
}

void MakeupKit::ReturnHand(eng::Vector3 position, std::function<void()> next) {
    HandController* hand = _hand.get();
    if (!hand) {
        eng::Log::Error("TW Error: MakeupKit has no hand");
        ShowNext(true);
        if (next) next();
        return;
    }
    // Stops a stroke or drag tween still on the hand, which would compete with this one for its
    // position.
    eng::Tweening::Kill(hand->transform());
    const eng::Ref<HandController> handRef = hand;
    eng::TweenMove(hand->transform(), position, RETURN_TIME)
        .SetEase(eng::Ease::InOutSine)
        .OnComplete([this, self = eng::Ref<MakeupKit>(this), handRef, next = std::move(next)] {
            if (!self) return;
            // The hand's own animation is cancelled before `next`, where the tool is reparented to
            // its slot.
            if (HandController* h = handRef.get()) h->CancelAnim();
            ShowNext(true);
            if (next) next();
        });
}

void MakeupKit::ResetBrush() {
    eng::Transform* brush = _brush.get();
    eng::Transform* slot = _brushSlot.get();
    if (!brush || !slot) {
        eng::Log::Error("TW Error: MakeupKit has no brush or brush slot");
        // With nowhere to glide to, no tween would ever mark the brush ready, so it is done here.
        _isBrushReady = true;
        return;
    }
    brush->SetParent(slot);
    // Clears the brush's older tweens and must precede the three below, or it would stop them too.
    eng::Tweening::Kill(brush);
    eng::TweenMove(brush, slot->position(), BRUSH_RESET_TIME);
    eng::TweenLocalRotate(brush, {0.0f, 0.0f, BRUSH_REST_ROTATION}, BRUSH_RESET_TIME);
    // The three tweens last equally long, so the end of this one stands for all; until then
    // SelectMakeup refuses blush pans.
    eng::TweenScale(brush, 1.0f, BRUSH_RESET_TIME).OnComplete([self = eng::Ref<MakeupKit>(this)] {
        if (MakeupKit* kit = self.get()) kit->_isBrushReady = true;
    });
    Utils::SetLayer(brush, Configs::LAYER_2D);
    SetBrushTip(_brushBaseColor);
}

void MakeupKit::SetBrushTip(const eng::Color& color) {
    if (eng::SpriteRenderer* tip = _brushTip.get()) tip->SetColor(color);
}

void MakeupKit::ShowNext(bool isShow) {
    if (eng::GameObject* next = _btnNext.get()) next->SetActive(isShow);
}

void MakeupKit::HideTutHand() {
    if (TutorialHand* tut = _tutHand.get()) tut->gameObject()->SetActive(false);
}

void MakeupKit::PlaySound(Configs::SOUND_INDEX sound) const {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(sound);
}

void RegisterMakeupTypes() {
    eng::ComponentRegistry::RegisterComponent<MkCheeks>();
    eng::ComponentRegistry::RegisterComponent<MkLips>();
    eng::ComponentRegistry::RegisterComponent<MkEyes>();
    eng::ComponentRegistry::RegisterComponent<MakeupKit>();
}
