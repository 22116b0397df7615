#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Configs.h"

#include <array>
#include <functional>

namespace eng {
class Animator;
class Camera;
class GameObject;
class Transform;
}  // namespace eng

class ItemWearable;
class ModelController;

// The on-screen hand: fetches a tapped wardrobe item, eases after the finger while it is down,
// and on release puts the item back, carries it onto the doll or keeps holding it. Code drives
// the same hand for the makeup tools and the end-of-story photograph.
class HandController : public eng::Behaviour {
    ENG_TYPE(HandController)
public:
    static constexpr float DROP_THRESHOLD = 5.0f;
    static constexpr float HAND_SPEED = 0.15f;
    static constexpr const char* STATE_PICK = "Pick";
    static constexpr const char* STATE_RELEASE = "Release";
    static constexpr float TOUCH_RAY_LENGTH = 100.0f;
    static constexpr float PICK_TIME = 0.3f;
    static constexpr float PUT_TIME = 0.25f;
    static constexpr float REST_TIME = 0.5f;
    static constexpr float SCRIPTED_PICK_TIME = 0.5f;
    static constexpr float JIGGLE_TIME = 0.5f;
    static constexpr float HELD_SCALE = 1.2f;
    static constexpr float WORN_SCALE = 1.1f;
    static constexpr float SCREENSHOT_SCALE = 0.8f;
    static constexpr float MAKEUP_OFFSET_X = -0.5f;

    void Fields(eng::FieldVisitor& v) override;

    void EnableHand();
    void PickItem(ItemWearable* item);
    void CancelPick();
    void CancelAnim();
    // The doll of the active scene, or null.
    ModelController* GetModel() const;

    void GetTouchPos();
    void DragHand();
    void CheckDrop();
    void DropItem();
    void EquipItem();

    void ScriptedPick(eng::Transform* item);
    void StartJiggling();
    void MoveHand(eng::Vector3 position, float duration, std::function<void()> callback = {});
    void ScaleModel(float duration);

    void PickMakeup(eng::Transform* item, float scale, float rotation, std::function<void()> callback = {});
    void ScriptedDrag();
    // Takes TouchPos from where the finger is now, without moving the hand: a release is judged
    // where it happens, even when the press came in the same frame.
    void TakeReleasePoint();

    eng::Vector3 TouchPos() const { return touchPos_; }
    ItemWearable* ItemHold() const { return itemHold_.get(); }
    bool IsHold() const { return isHold_; }
    bool Interactable() const { return interactable_; }
    bool IsEnableDrop() const { return isEnableDrop_; }
    eng::Vector3 DefaultPos() const { return _defaultPos; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayState(const char* state);
    void ShowBg(bool isShow);
    void KillHandTweens();
    // The popup flag or the pointer-over-interface test says this touch is not ours.
    static bool IsTouchBlocked();
    // Casts the touch ray; true with the hit point in `point`.
    bool CastTouch(eng::Vector3& point) const;

    eng::Ref<eng::Animator> _animator;
    eng::Ref<eng::Camera> _camera;
    int _layerMask = 0;
    eng::Ref<eng::GameObject> _bg;
    std::array<eng::Vector3, 2> _jiggingValue{};
    eng::Ref<eng::GameObject> _modelScreenShot;

    eng::Vector3 touchPos_{0, 0, 0};
    eng::Vector3 _defaultPos{0.0f, -50.0f, -Configs::CAM_Z};
    eng::Ref<ItemWearable> itemHold_;
    bool isHold_ = false;
    bool interactable_ = false;
    bool isEnableDrop_ = false;
    mutable bool warnedNoCamera_ = false;
};

// Makes HandController available to content.
void RegisterHandTypes();
