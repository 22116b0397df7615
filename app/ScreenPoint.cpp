/*
 * Finds the pixel at which an object can be touched. Interface elements use the centre of their
 * rectangle and the root canvas's mode, other objects their position; unless the canvas is an
 * overlay, the point is then projected through a camera.
 */
#include "app/ScreenPoint.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

// Prefers the main camera if its mask has the layer's bit (layer 5 is bit value 32), then the
// highest-depth camera that draws to the screen. If none qualifies, the main camera is returned
// anyway, possibly null.
eng::Camera* CameraFor(int layer) {
    eng::Camera* main = eng::Camera::main();
    if (main && (main->cullingMask() & (1 << layer))) return main;
    eng::Camera* best = nullptr;
    for (eng::Camera* c : eng::Camera::allCameras()) {
        if (c->targetTexture() || !(c->cullingMask() & (1 << layer))) continue;
        if (!best || c->depth() > best->depth()) best = c;
    }
    return best ? best : main;
}

std::optional<eng::Vector2> Project(const eng::Camera* camera, const eng::Vector3& world) {
    if (!camera) return std::nullopt;
    const eng::Vector3 s = camera->WorldToScreenPoint(world);
    if (s.z <= 0) return std::nullopt;  // behind the camera
    return eng::Vector2(s.x, s.y);
}

}  // namespace

std::optional<eng::Vector2> ScreenPoint::Of(const eng::GameObject& go) {
    if (auto* rt = dynamic_cast<const eng::RectTransform*>(go.transform())) {
        const auto corners = rt->GetWorldCorners();
        const eng::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        eng::Canvas* canvas = go.GetComponentInParent<eng::Canvas>();
        if (canvas) canvas = canvas->rootCanvas();
        if (canvas) {
            // A camera-space canvas without a camera is treated as an overlay; a world-space one
            // falls through to CameraFor().
            if (canvas->renderMode() == eng::Canvas::RenderMode::ScreenSpaceOverlay || !canvas->eventCamera()) {
                if (canvas->renderMode() != eng::Canvas::RenderMode::WorldSpace)
                    return eng::Vector2(centre.x, centre.y);  // overlay units are screen pixels
            }
            if (eng::Camera* cam = canvas->eventCamera()) return Project(cam, centre);
        }
        return Project(CameraFor(go.layer()), centre);
    }
    return Project(CameraFor(go.layer()), go.transform()->position());
}
