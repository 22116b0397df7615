#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

#include <functional>
#include <optional>

namespace eng {
class Camera;
}

// Sits on the main camera: fits the field of view to the screen, measures the visible width,
// glides the camera between stations while the home screen's input is blocked, and brings the
// cameras back from the doll house.
class CameraController : public Singleton<CameraController> {
    ENG_TYPE(CameraController)
public:
    static constexpr float FOV_DEFAULT = 50.0f;  // 9:16 or wider
    static constexpr float FOV_TALL = 60.0f;     // taller than 9:16
    static constexpr float FOV_TALLER = 65.0f;   // taller than 1:2
    static constexpr float DOLL_HOUSE_BACK_TIME = 1.0f;
    // The doll-house camera's rest: the whole house.
    static constexpr float DOLL_HOUSE_CAM_SIZE = 30.0f;
    static inline const eng::Vector3 DOLL_HOUSE_CAM_POS{0, -5, -10};
    static constexpr float MREC_DELAY = 1.0f;

    void Fields(eng::FieldVisitor& v) override;

    // After `delay` seconds glides to (x, y, z if isChangeZ else CAM_Z); `action` runs on arrival,
    // then input is unblocked. A new move kills the running one (its action never runs).
    void MoveCamera(eng::Vector3 position, float delay = 0.0f, bool isChangeZ = false,
                    std::function<void()> action = {});
    void SetFieldOfView(float fieldOfView);
    void GetCamBounds();
    // Back from the doll house to the diary; asks for the home medium rectangle a second later.
    void MoveToDailyBook();
    // Keeps where the main camera shows the diary, for MoveToDailyBook to come back to.
    void RememberDiaryView();
    void DisableMrec();

    // The field of view the screen's shape asks for, before and after the measurement.
    static float FieldOfViewForMeasure(float aspect);
    static float FieldOfViewFor(float aspect);

    eng::Camera* UICam() const { return _uiCam.get(); }
    eng::Camera* MainCam() const { return mainCam_.get(); }
    void MainCam(eng::Camera* camera);
    eng::Camera* Camera3D() const { return _camera1.get(); }
    eng::Vector2 Bounds() const { return bounds_; }

    eng::Ref<eng::Camera> Cam_DollHouse;
    eng::RoutineHandle _enableMrec;

protected:
    void Awake() override;

private:
    eng::Routine EnableMrecLater();
    static void BlockInput(bool blocked);

    eng::Ref<eng::Camera> _uiCam;
    eng::Ref<eng::Camera> mainCam_;
    std::optional<eng::Vector3> diaryView_;
    eng::Vector2 bounds_{0, 0};
    eng::Ref<eng::Camera> _camera1;
    eng::Ref<eng::Camera> _camera2;
};
