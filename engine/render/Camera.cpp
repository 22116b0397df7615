/*
 * Holds a camera's settings and converts points between world, viewport, screen and target pixels.
 * The conversions rest on three pieces: the camera's pose matrix, HalfExtent for the visible size
 * at a depth, and pixelRect for the part of the target it covers. Screen conversions go through
 * viewport space, while WorldToPixelMatrix packs the whole path into one matrix for drawing. The
 * setters replace or refuse unusable numbers because the conversions divide by values derived from
 * them. Enabling registers the camera with the render pipeline, whose list main() and allCameras()
 * read.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Keeping the near plane above zero also gives perspective rays a direction, as ViewportPointToRay
// subtracts the camera position from a point on that plane.
constexpr float kMinNear = 0.01f;

std::string ObjName(const Component* c) { return c->gameObject() ? c->gameObject()->name() : std::string("?"); }

// Moves a depth near zero away from it but keeps its sign, so a point just behind the camera stays
// behind: -1e-9 becomes -1e-6.
float SafeDepth(float z) {
    if (std::abs(z) >= 1e-6f) return z;
    return z < 0 ? -1e-6f : 1e-6f;
}
}  // namespace

Camera* Camera::main() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    RenderPipeline* p = e->FindService<RenderPipeline>();
    if (!p) return nullptr;
    for (Camera* c : p->cameras()) {
        if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    Engine* e = Engine::TryCurrent();
    RenderPipeline* p = e ? e->FindService<RenderPipeline>() : nullptr;
    return p ? p->cameras() : std::vector<Camera*>{};
}

void Camera::SetOrthographicSize(float size) {
    // Only sizes near zero are refused, since the conversions divide by the size. A negative one
    // passes and mirrors both axes.
    if (!std::isfinite(size) || std::abs(size) < 1e-4f) {
        Log::Warning("Camera '{}': orthographic size {} is unusable; keeping {}", ObjName(this), size,
                     orthographicSize_);
        return;
    }
    orthographicSize_ = size;
}

void Camera::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::Warning("Camera '{}': field of view {} is unusable; keeping {}", ObjName(this), degrees, fieldOfView_);
        return;
    }
    // The upper limit keeps half the angle below 90 degrees, where the tangent in HalfExtent would
    // run off to infinity.
    const float clamped = std::clamp(degrees, 0.01f, 179.0f);
    if (clamped != degrees)
        Log::Warning("Camera '{}': field of view {} clamped to {}", ObjName(this), degrees, clamped);
    fieldOfView_ = clamped;
}

void Camera::SetNearClipPlane(float d) {
    if (!std::isfinite(d) || d < kMinNear) {
        Log::Warning("Camera '{}': near plane {} is too close; using {}", ObjName(this), d, kMinNear);
        d = kMinNear;
    }
    near_ = d;
}

void Camera::SetFarClipPlane(float d) {
    // Measured against the current near plane, so when both change, set the near plane first.
    if (!std::isfinite(d) || d <= near_) {
        Log::Warning("Camera '{}': far plane {} is not beyond the near plane {}; using {}", ObjName(this), d, near_,
                     near_ + 1000.0f);
        d = near_ + 1000.0f;
    }
    far_ = d;
}

void Camera::SetRect(const Rect& r) {
    Rect c = r;
    // Clipped to the unit square, as a viewport cannot leave its target.
    const float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
    // Clamps the edges rather than the size, so only the part outside is cut off: x -0.25 with
    // width 0.5 becomes x 0 with width 0.25.
    const float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f), y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
    c = {x0, y0, x1 - x0, y1 - y0};
    // Written as a negated test so that NaN sizes also end up as the whole target.
    if (!(c.width > 0 && c.height > 0)) {
        Log::Warning("Camera '{}': viewport rect ({}, {}, {}, {}) is empty; using the whole target", ObjName(this), r.x,
                     r.y, r.width, r.height);
        c = {0, 0, 1, 1};
    }
    rect_ = c;
}

int Camera::targetWidth() const {
    if (target_) return target_->width();
    GraphicsDevice* d = GraphicsDevice::Current();
    return d && d->initialized() ? d->screenWidth() : kFallbackScreenWidth;
}

int Camera::targetHeight() const {
    if (target_) return target_->height();
    GraphicsDevice* d = GraphicsDevice::Current();
    return d && d->initialized() ? d->screenHeight() : kFallbackScreenHeight;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

// A rectangle without height reports 1 instead of dividing by zero.
float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

void Camera::Render() {
    if (Engine* e = Engine::TryCurrent()) e->Service<RenderPipeline>().RenderCamera(*this);
}

// Built from position and rotation alone, so the object's scale does not change the view. Without
// a transform the camera sits at the origin looking along +z.
Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    if (!t) return Matrix4x4(1.0f);
    return glm::translate(Matrix4x4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

// With a 60 degree field of view, distance 10 gives a half height of 10 * tan(30°), about 5.77. An
// orthographic camera ignores the distance.
Vector2 Camera::HalfExtent(float distance) const {
    const float a = aspect();
    if (orthographic_) return {orthographicSize_ * a, orthographicSize_};
    const float h = distance * std::tan(fieldOfView_ * 0.5f * math::kDeg2Rad);
    return {h * a, h};
}

Matrix4x4 Camera::WorldToPixelMatrix() const {
    const Rect pr = pixelRect();
    const float H = static_cast<float>(targetHeight());
    // The rectangle counts y from the bottom and the result from the top, so the centre is
    // flipped: in a 960 pixel target, a lower half (y 0, height 480) has its centre at 720.
    const float cx = pr.x + 0.5f * pr.width, cy = H - pr.y - 0.5f * pr.height;
    const Vector2 e = HalfExtent(1.0f);
    const float sx = pr.width / (2.0f * e.x), sy = pr.height / (2.0f * e.y);
    Matrix4x4 p(0.0f);  // p[column][row]
    p[0][0] = sx;
    p[1][1] = -sy;
    // The third row passes camera-space z through unscaled, so the result can be compared directly
    // with the clip distances.
    p[2][2] = 1.0f;
    if (orthographic_) {
        p[3][0] = cx;
        p[3][1] = cy;
        p[3][3] = 1.0f;
    } else {
        // The centre is multiplied by z here and w becomes z, so the later division by w shrinks
        // distant things while leaving the centre in place. The orthographic branch keeps w at 1
        // instead.
        p[2][0] = cx;
        p[2][1] = cy;
        p[2][3] = 1.0f;
    }
    return p * worldToCameraMatrix();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 c = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
    // Only the divisor is adjusted; the z returned is the true depth, so callers can still tell
    // that a point is behind the camera.
    const Vector2 e = HalfExtent(orthographic_ ? 1.0f : SafeDepth(c.z));
    return {0.5f + 0.5f * c.x / e.x, 0.5f + 0.5f * c.y / e.y, c.z};
}

// Reverses WorldToViewportPoint, with viewport.z as the distance. In perspective a z of 0 gives
// the camera's own position whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector2 e = HalfExtent(viewport.z);
    const Vector3 c{(viewport.x - 0.5f) * 2.0f * e.x, (viewport.y - 0.5f) * 2.0f * e.y, viewport.z};
    return Vector3(cameraToWorldMatrix() * Vector4(c, 1.0f));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect pr = pixelRect();
    return {pr.x + v.x * pr.width, pr.y + v.y * pr.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect pr = pixelRect();
    return {pr.width > 0 ? (s.x - pr.x) / pr.width : 0.0f, pr.height > 0 ? (s.y - pr.y) / pr.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Orthographic rays all run along the camera's forward axis from different origins; perspective
// rays fan out from the camera position but start on the near plane.
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, near_});
    const Transform* t = transform();
    if (orthographic_ || !t) return Ray(origin, t ? t->forward() : Vector3(0, 0, 1));
    return Ray(origin, origin - t->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::OnEnable() { Engine::Current().Service<RenderPipeline>().RegisterCamera(this); }

void Camera::OnDisable() {
    // Uses FindService, which may return null; then there is no list to leave.
    if (auto* p = Engine::Current().FindService<RenderPipeline>()) p->UnregisterCamera(this);
}

void Camera::Fields(FieldVisitor& v) {
    v("_orthographic", orthographic_);
    // Visited through copies so that new values pass the setters' checks, while unchanged ones
    // skip them and log nothing.
    float size = orthographicSize_, fov = fieldOfView_, nearD = near_, farD = far_;
    v("_orthographicSize", size);
    v("_fieldOfView", fov);
    v("_nearClipPlane", nearD);
    v("_farClipPlane", farD);
    if (size != orthographicSize_) SetOrthographicSize(size);
    if (fov != fieldOfView_) SetFieldOfView(fov);
    if (nearD != near_) SetNearClipPlane(nearD);
    // Comes after the near plane, and also runs when only that moved: near 2000 with the default
    // far 1000 ends with far at 3000.
    if (farD != far_ || far_ <= near_) SetFarClipPlane(farD);
    v("_depth", depth_);
    v("_cullingMask", cullingMask_);
    v("_clearFlags", clearFlags_);
    v("_backgroundColor", background_);
    Rect r = rect_;
    v("_rect", r);
    if (!(r == rect_)) SetRect(r);
    v("_targetTexture", target_);
}

}  // namespace eng
