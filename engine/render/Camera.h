#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/render/CameraClearFlags.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderTexture.h"

#include <memory>
#include <vector>

namespace eng {

// Looks along its object's +z. Perspective (vertical field of view in degrees) or orthographic
// (orthographicSize = half the visible height). Screen points are pixels with the origin at the
// bottom left of the camera's target; viewport points are 0..1 over the camera's rectangle; the
// z of both is the distance from the camera along its forward axis (negative behind it).
class Camera : public Behaviour {
    ENG_TYPE(Camera)
public:
    // Screen size used for conversions when no graphics device exists.
    static constexpr int kFallbackScreenWidth = 540;
    static constexpr int kFallbackScreenHeight = 960;

    // The first enabled camera tagged "MainCamera"; null when none.
    static Camera* main();
    // Enabled cameras, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool ortho) { orthographic_ = ortho; }
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size);
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d);
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d);
    // Cameras draw from low depth to high.
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    // Bit n set: objects on layer n are drawn.
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    const Color& backgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    // Normalised rectangle of the target the camera draws into (0, 0, 1, 1 = all of it).
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& r);
    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { target_ = std::move(texture); }

    // Size of what the camera draws into: its texture, else the screen.
    int targetWidth() const;
    int targetHeight() const;
    // rect() in target pixels (bottom-left origin).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Draws this camera once now, into its target texture (or the screen), even when disabled.
    void Render();

    Matrix4x4 worldToCameraMatrix() const;  // camera space: x right, y up, z forward
    Matrix4x4 cameraToWorldMatrix() const;
    // World to target pixels (top-left origin), the DrawContext matrix.
    Matrix4x4 WorldToPixelMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Half the visible size at distance 1 (perspective) or in total (orthographic).
    Vector2 HalfExtent(float distance) const;

    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    int cullingMask_ = -1;
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color background_{0.19f, 0.30f, 0.47f, 1.0f};
    Rect rect_{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> target_;
};

}  // namespace eng
