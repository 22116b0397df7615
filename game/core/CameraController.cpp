/*
 * Fits the cameras' field of view to the screen's shape and moves the cameras between views. Awake
 * finds the main camera, sets the angle and measures the bounds. MoveCamera and MoveToDailyBook
 * block the interface's input until their tween completes; the second also brings back the doll
 * house camera and asks for the home rectangle after a delay.
 */
#include "game/core/CameraController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/shell/UIManager.h"

namespace {
constexpr float kWideAspect = 0.5625f;  // 9:16
constexpr float kTallAspect = 0.5f;     // 1:2
const eng::Vector3 kDiaryBookPos{0, 6, Configs::CAM_Z};
}  // namespace

void CameraController::Fields(eng::FieldVisitor& v) {
    v("_uiCam", _uiCam);
    v("Cam_DollHouse", Cam_DollHouse);
    v("_camera1", _camera1);
    v("_camera2", _camera2);
}

float CameraController::FieldOfViewForMeasure(float aspect) { return aspect >= kWideAspect ? FOV_DEFAULT : FOV_TALL; }

// A 1080 x 1920 target is 0.5625 and gets FOV_DEFAULT; 1080 x 2160 is exactly 0.5 and still gets
// FOV_TALL; 1080 x 2400 is 0.45 and gets FOV_TALLER.
float CameraController::FieldOfViewFor(float aspect) {
    return aspect < kTallAspect ? FOV_TALLER : FieldOfViewForMeasure(aspect);
}

void CameraController::MainCam(eng::Camera* camera) { mainCam_ = camera; }

void CameraController::Awake() {
    mainCam_ = GetComponent<eng::Camera>();
    eng::Camera* cam = mainCam_.get();
    if (!cam) {
        eng::Log::Error("TW Error: the camera controller's object has no camera");
        return;
    }
    const float height = static_cast<float>(cam->targetHeight());
    // A target without height counts as 9:16, which avoids dividing by zero.
    const float aspect = height > 0 ? static_cast<float>(cam->targetWidth()) / height : kWideAspect;
    SetFieldOfView(FieldOfViewForMeasure(aspect));
    // The bounds are measured before the last adjustment, so on screens narrower than 1:2 they
    // belong to FOV_TALL and not to the final angle. Swapping the two lines would change bounds_.
    GetCamBounds();
    if (aspect < kTallAspect) SetFieldOfView(FOV_TALLER);
}

void CameraController::SetFieldOfView(float fieldOfView) {
    for (const eng::Ref<eng::Camera>* c : {&mainCam_, &_camera1, &_camera2}) {
        if (eng::Camera* cam = c->get()) cam->SetFieldOfView(fieldOfView);
    }
}

void CameraController::GetCamBounds() {
    eng::Camera* cam = mainCam_.get();
    if (!cam) return;
    const eng::Vector3 p = cam->ViewportToWorldPoint({0, -1, Configs::CAM_Z});
    bounds_ = {p.x, p.y};
}

void CameraController::BlockInput(bool blocked) {
    if (UIManager* ui = UIManager::Instance()) ui->Interacable = !blocked;
}

// Unless isChangeZ is set, position.z is ignored and CAM_Z used. Input is blocked through the
// delay as well, and action, which may be empty, runs before it is released.
void CameraController::MoveCamera(eng::Vector3 position, float delay, bool isChangeZ, std::function<void()> action) {
    BlockInput(true);
    eng::Transform* t = transform();
    eng::Tweening::Kill(t);
    const eng::Vector3 target{position.x, position.y, isChangeZ ? position.z : Configs::CAM_Z};
    eng::TweenMove(t, target, Configs::TRANSITION_TIME)
        .SetDelay(delay)
        .SetEase(eng::Ease::InOutSine)
        .OnComplete([action = std::move(action)] {
            if (action) action();
            BlockInput(false);
        });
}

void CameraController::RememberDiaryView() {
    if (const eng::Camera* main = mainCam_.get()) diaryView_ = main->transform()->position();
}

void CameraController::MoveToDailyBook() {
    eng::Camera* main = mainCam_.get();
    eng::Camera* dollHouse = Cam_DollHouse.get();
    // Has to return before input is blocked, as no tween would then run to release it.
    if (!main || !dollHouse) return;
    BlockInput(true);
    eng::Tweening::Kill(main->transform());
    eng::Tweening::Kill(dollHouse->transform());
    eng::Tweening::Kill(dollHouse);
    // Back where the diary was shown; the fixed place only when nobody said where that was.
    eng::TweenMove(main->transform(), diaryView_.value_or(kDiaryBookPos), DOLL_HOUSE_BACK_TIME);
    // Cancels a timer still pending from an earlier call, so only one is left running.
    DisableMrec();
    _enableMrec = StartRoutine(EnableMrecLater());
    eng::TweenOrthoSize(dollHouse, DOLL_HOUSE_CAM_SIZE, DOLL_HOUSE_BACK_TIME);
    // The three tweens last equally long, so the end of this one is enough to release the input.
    eng::TweenLocalMove(dollHouse->transform(), DOLL_HOUSE_CAM_POS, DOLL_HOUSE_BACK_TIME).OnComplete([] {
        BlockInput(false);
    });
}

eng::Routine CameraController::EnableMrecLater() {
    co_await eng::WaitForSeconds(MREC_DELAY);
    _enableMrec = {};
    GameManager* boot = GameManager::Instance();
    AppOpenAdManager* aoa = boot ? boot->GetAOA() : nullptr;
    // ShowMrec tests the home state itself, so if the player has left the home screen during the
    // delay this asks for a hide.
    if (aoa) aoa->ShowMrec(true);
}

void CameraController::DisableMrec() {
    StopRoutine(_enableMrec);
    _enableMrec = {};
}
