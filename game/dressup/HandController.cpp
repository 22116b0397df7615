/*
 * Moves the hand that carries wearables between their page and the doll, by touch or by script.
 * PickItem flies to an item and parents it to the hand; Update then drags the hand after the
 * touch, and a release goes to CheckDrop, which returns the item, equips it or leaves it in the
 * hand. Both the return and the equip finish in CancelAnim, which sends the hand to its rest
 * place. The scripted moves do not fill itemHold_, so the drop logic does not see what they carry.
 * interactable_ gates Update, and isHold_ marks a touch in progress.
 */
#include "game/dressup/HandController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/battle/BattleController.h"
#include "game/core/SFXManager.h"
#include "game/core/Utils.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"

#include <glm/geometric.hpp>

void HandController::Fields(eng::FieldVisitor& v) {
    v("_animator", _animator);
    v("_camera", _camera);
    v("_layerMask", _layerMask);
    v("_bg", _bg);
    v("_jiggingValue", _jiggingValue);
    v("_modelScreenShot", _modelScreenShot);
}

void HandController::Awake() {
    // The hand rests under the main camera; that camera casts the touches unless another is set.
    if (!_camera) {
        if (eng::Transform* parent = transform()->parent()) _camera = parent->gameObject()->GetComponent<eng::Camera>();
    }
    transform()->SetLocalPosition(_defaultPos);
    ShowBg(false);
    itemHold_.reset();
    isHold_ = false;
    interactable_ = false;
}

// Tween completions capture a raw `this`, so none may outlive the hand.
void HandController::OnDestroy() { KillHandTweens(); }

void HandController::Update() {
    if (!interactable_) return;
    if (eng::Input::GetMouseButtonDown(0)) {
        // Returning here leaves isHold_ unset, so a press that begins on the interface does not
        // start a drag.
        if (IsTouchBlocked()) return;
        isHold_ = true;
    }
    if (eng::Input::GetMouseButtonUp(0)) {
        // CheckDrop judges by touchPos_, which otherwise still holds the point of an earlier
        // frame.
        if (isHold_ && itemHold_) TakeReleasePoint();
        CheckDrop();
    }
    if (isHold_ && itemHold_) GetTouchPos();
}

void HandController::TakeReleasePoint() {
    eng::Vector3 point;
    if (CastTouch(point)) touchPos_ = point;
}

void HandController::EnableHand() {
    interactable_ = true;
    isEnableDrop_ = true;
}

bool HandController::IsTouchBlocked() {
    const UIManager* ui = UIManager::Instance();
    return (ui && ui->IsShowPopup) || Utils::IsOverUI();
}

// On a miss `point` is left unwritten and false is returned. The missing camera is logged once,
// since this runs every frame of a drag.
bool HandController::CastTouch(eng::Vector3& point) const {
    const eng::Camera* camera = _camera.get();
    if (!camera) {
        if (!warnedNoCamera_) eng::Log::Error("TW Error: HandController has no camera to cast touches through");
        warnedNoCamera_ = true;
        return false;
    }
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(camera->ScreenPointToRay(eng::Input::mousePosition()), hit, TOUCH_RAY_LENGTH,
                               _layerMask))
        return false;
    point = hit.point;
    return true;
}

void HandController::GetTouchPos() {
    eng::Vector3 point;
    if (!CastTouch(point)) return;
    touchPos_ = point;
    DragHand();
}

void HandController::DragHand() {
    const eng::Vector3 p = transform()->position();
    // Each call covers the fraction HAND_SPEED of the distance left, so the hand slows as it nears
    // the touch. Were the fraction 0.5, a hand at x 0 with the touch at 8 would go to 4, then to
    // 6.
    transform()->SetPosition(p + (touchPos_ - p) * HAND_SPEED);
}

void HandController::ScriptedDrag() {
    eng::Vector3 point;
    // Unlike GetTouchPos, a miss does not stop the hand: it goes on toward the last known point.
    if (CastTouch(point)) touchPos_ = point;
    DragHand();
}

void HandController::PickItem(ItemWearable* item) {
    // One item at a time: a pick made while another item is held is ignored.
    if (itemHold_) return;
    if (!item) {
        eng::Log::Error("TW Error: HandController.PickItem without an item");
        return;
    }
    PlayState(STATE_PICK);
    isHold_ = true;
    itemHold_ = item;
    KillHandTweens();
    ShowBg(true);
    GetTouchPos();
    // Touches and drops are off during the flight, because the item is not yet attached to the
    // hand. The completion below turns them on again.
    interactable_ = false;
    isEnableDrop_ = false;
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::HAND_MOVE, 1.0f);

    // The item may be destroyed before the hand arrives, so the completion checks a Ref instead of
    // keeping the raw pointer.
    eng::Ref<ItemWearable> target = itemHold_;
    eng::TweenMove(transform(), item->transform()->position(), PICK_TIME)
        .SetEase(eng::Ease::OutSine)
        .OnComplete([this, target] {
            interactable_ = true;
            ShowBg(true);
            ItemWearable* held = target.get();
            if (!held) {
                eng::Log::Error("TW Error: the item the hand flew to is gone");
                CancelAnim();
                return;
            }
            // As a child of the hand, the item follows every later move without code of its own.
            held->transform()->SetParent(transform());
            held->OnPickUpItem();
            isEnableDrop_ = true;
        });
}

void HandController::CheckDrop() {
    if (IsTouchBlocked()) return;
    isHold_ = false;
    ItemWearable* item = itemHold_.get();
    if (!item) {
        CancelAnim();
        return;
    }
    // The way back is tested before the doll, so a release close to the item's original place
    // returns it even if the doll's range also covers that point.
    if (glm::distance(touchPos_, item->OriginPos()) < DROP_THRESHOLD && isEnableDrop_) {
        DropItem();
        return;
    }
    const ModelController* model = GetModel();
    if (model && model->CheckInEquiqRangeByY(touchPos_, false)) EquipItem();
    // Otherwise the hand keeps the item and waits for the next touch.
}

void HandController::DropItem() {
    ItemWearable* item = itemHold_.get();
    if (!item) return;
    interactable_ = false;
    eng::TweenScale(item->transform(), 1.0f, PUT_TIME);
    PlayState(STATE_RELEASE);
    // The item is still a child of the hand and travels with it. CancelAnim, at the end, tells the
    // item to drop and sends the hand to rest.
    eng::TweenMove(transform(), item->OriginPos(), PUT_TIME).OnComplete([this] {
        interactable_ = true;
        CancelAnim();
    });
}

void HandController::EquipItem() {
    ItemWearable* item = itemHold_.get();
    if (!item) return;
    ModelController* model = GetModel();
    if (!model) {
        eng::Log::Error("TW Error: no doll to put the item on; it goes back to its page");
        CancelAnim();
        return;
    }
    interactable_ = false;
    eng::TweenScale(item->transform(), WORN_SCALE, PUT_TIME);
    PlayState(STATE_RELEASE);
    eng::Ref<ModelController> doll = model;
    eng::TweenMove(transform(), model->GetItemTargetPosition(item), PUT_TIME).OnComplete([this, doll] {
        ModelController* target = doll.get();
        ItemWearable* held = itemHold_.get();
        if (target && held) {
            target->EquipItem(held);
            // The item now belongs to the doll. Emptying the hold before CancelAnim keeps that
            // call from running DropItem on it.
            itemHold_.reset();
        } else {
            eng::Log::Error("TW Error: the doll or the item went away while the hand carried it");
        }
        interactable_ = true;
        // On the failed branch the hold is still set, so an item that survives is dropped here.
        CancelAnim();
    });
}

void HandController::CancelAnim() {
    isHold_ = false;
    PlayState(STATE_RELEASE);
    // Must come before the move to rest, which would otherwise be killed along with the older
    // tweens.
    KillHandTweens();
    eng::TweenLocalMove(transform(), _defaultPos, REST_TIME);
    if (ItemWearable* item = itemHold_.get()) item->DropItem();
    itemHold_.reset();
    ShowBg(false);
    isEnableDrop_ = true;
}

void HandController::CancelPick() {
    // Cleared first, so CancelAnim finds no item and does not call its DropItem.
    itemHold_.reset();
    isHold_ = false;
    isEnableDrop_ = true;
    CancelAnim();
    // A pick in flight had switched touches off, and the completion that would restore them
    // belongs to a tween just killed.
    interactable_ = true;
}

ModelController* HandController::GetModel() const {
    // Two dolls stand in a battle: the hand dresses the player's. A scene without its
    // controller (a test stage) has one doll, the first active one.
    if (eng::SceneManager::GetActiveScene().buildIndex == static_cast<int>(Configs::SCENE_INDEX::MAIN)) {
        // If the main scene has no GameController, control falls through to the search at the end.
        if (const GameController* story = GameController::Instance()) return story->CurrentModel();
    } else if (const BattleController* battle = BattleController::Instance()) {
        return battle->CurrentModel();
    }
    return eng::FindObjectOfType<ModelController>();
}

void HandController::ScriptedPick(eng::Transform* item) {
    if (!item) {
        eng::Log::Error("TW Error: HandController.ScriptedPick without an item");
        return;
    }
    // Nothing in this method turns touches back on; that takes a later call such as EnableHand.
    interactable_ = false;
    PlayState(STATE_PICK);
    KillHandTweens();
    eng::Ref<eng::Transform> target = item;
    eng::TweenMove(transform(), item->position(), SCRIPTED_PICK_TIME)
        .SetEase(eng::Ease::OutSine)
        .OnComplete([this, target] {
            eng::Transform* picked = target.get();
            if (!picked) return;
            picked->SetParent(transform());
            Utils::SetLayer(picked, Configs::LAYER_3D_OVERLAY);
            eng::TweenScale(picked, 1.0f, PUT_TIME);
        });
}

void HandController::StartJiggling() {
    KillHandTweens();
    SFXManager* sfx = SFXManager::Instance();
    if (sfx) sfx->PlaySound(Configs::SOUND_INDEX::HAND_JIGGLE, 1.0f);
    // Jumps to the first point, then to the second, then starts over. The loop has no end of its
    // own and runs until something kills the hand's tweens.
    eng::TweenJump(transform(), _jiggingValue[0], 1.0f, 1, JIGGLE_TIME)
        .SetEase(eng::Ease::InOutSine)
        .OnComplete([this] {
            if (SFXManager* s = SFXManager::Instance()) s->PlaySound(Configs::SOUND_INDEX::HAND_JIGGLE, 1.0f);
            eng::TweenJump(transform(), _jiggingValue[1], 1.0f, 1, JIGGLE_TIME)
                .SetEase(eng::Ease::InOutSine)
                .OnComplete([this] { StartJiggling(); });
        });
}

void HandController::MoveHand(eng::Vector3 position, float duration, std::function<void()> callback) {
    KillHandTweens();
    ScaleModel(duration);
    eng::TweenMove(transform(), position, duration)
        .SetEase(eng::Ease::InOutSine)
        .OnComplete([callback = std::move(callback)] {
            // An empty callback is allowed. It runs on arrival, so a move killed on the way does
            // not report back.
            if (callback) callback();
        });
}

void HandController::ScaleModel(float duration) {
    if (eng::GameObject* shot = _modelScreenShot.get()) eng::TweenScale(shot->transform(), SCREENSHOT_SCALE, duration);
}

void HandController::PickMakeup(eng::Transform* item, float scale, float rotation, std::function<void()> callback) {
    if (!item) {
        eng::Log::Error("TW Error: HandController.PickMakeup without a tool");
        return;
    }
    interactable_ = false;
    // The tool's own tweens are stopped before its position is read, so it does not drift away
    // from the target computed below.
    eng::Tweening::Kill(item);
    PlayState(STATE_PICK);
    KillHandTweens();
    eng::Vector3 target = item->position();
    target.x += MAKEUP_OFFSET_X;
    eng::Ref<eng::Transform> tool = item;
    eng::TweenMove(transform(), target, SCRIPTED_PICK_TIME)
        .SetEase(eng::Ease::OutSine)
        .OnComplete([this, tool, scale, rotation, callback = std::move(callback)] {
            ShowBg(true);
            if (eng::Transform* picked = tool.get()) {
                picked->SetParent(transform(), true);
                Utils::SetLayer(picked, Configs::LAYER_3D_OVERLAY);
                eng::TweenScale(picked, scale, PUT_TIME);
                eng::TweenLocalRotate(picked, {0.0f, 0.0f, rotation}, PUT_TIME);
            }
            // Runs even when the tool has gone, so a scripted sequence waiting on it can continue.
            if (callback) callback();
        });
}

void HandController::PlayState(const char* state) {
    if (eng::Animator* animator = _animator.get()) animator->Play(state);
}

void HandController::ShowBg(bool isShow) {
    if (eng::GameObject* bg = _bg.get()) bg->SetActive(isShow);
}

// Covers tweens on the hand's own transform; scaling of a carried item or of the screenshot model
// goes on.
void HandController::KillHandTweens() { eng::Tweening::Kill(transform()); }

void RegisterHandTypes() { eng::ComponentRegistry::RegisterComponent<HandController>(); }
