/*
 * Tells a short tap from a held touch and answers the tap with a spawned effect and a button
 * sound. Update must run once per frame, since it sums frame times into holdCount_ and decides on
 * release.
 */
#include "game/shell/TapEffect.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/core/CameraController.h"
#include "game/core/Configs.h"
#include "game/core/SFXManager.h"

void TapEffect::Update(eng::Transform* parent) {
    // Release is handled before press, so a touch starting in the same frame counts from zero. At
    // 60 frames per second, a release 5 frames after the press gives about 0.083 seconds, below
    // the threshold, and spawns.
    if (eng::Input::GetMouseButtonUp(0)) {
        isHold_ = false;
        if (holdCount_ < HOLD_THRESHOLD) Spawn(parent, eng::Input::mousePosition());
        holdCount_ = 0.0f;
    }
    if (eng::Input::GetMouseButtonDown(0)) isHold_ = true;
    if (isHold_) holdCount_ += eng::Time::deltaTime();
}

void TapEffect::Spawn(eng::Transform* parent, eng::Vector3 screenPos) {
    if (!effect) return;
    const CameraController* cameras = CameraController::Instance();
    // The rig's interface camera comes first and `cam` is the fallback.
    eng::Camera* c = cameras && cameras->UICam() ? cameras->UICam() : cam.get();
    if (!c) return;
    const eng::Vector3 world = c->ScreenToWorldPoint(screenPos);
    if (eng::GameObject* copy = eng::Instantiate(effect, parent)) {
        copy->transform()->SetPosition({world.x, world.y, 0.0f});
    }
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::BUTTON, 1.0f);
}
