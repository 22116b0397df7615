/*
 * Projects the page's bottom and top edges through the main camera, turns their distance on screen
 * into a picture size, and falls back to the authored size when that cannot be measured.
 */
#include "game/core/PagePicture.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

PagePicture PagePicture::SizeFor(float worldHeight, const eng::Vector3& at, int authoredWidth, int authoredHeight) {
    const PagePicture authored{authoredWidth, authoredHeight};
    const eng::Camera* cam = eng::Camera::main();
    // Written as a negated comparison so that a NaN height is turned away too.
    if (!cam || !(worldHeight > 0.0f) || authoredWidth <= 0 || authoredHeight <= 0) return authored;
    const eng::Vector3 up = cam->transform()->up() * (0.5f * worldHeight);
    const eng::Vector3 a = cam->WorldToScreenPoint(at - up), b = cam->WorldToScreenPoint(at + up);
    // Behind the camera there is nothing sensible to measure.
    if (a.z <= 0.0f || b.z <= 0.0f) return authored;
    const float pixels = std::hypot(b.x - a.x, b.y - a.y);
    // Casting an infinite or NaN value to int below would be undefined.
    if (!std::isfinite(pixels)) return authored;
    // Authored at 1000 by 2000 and measured at 600.2 pixels, the picture is 601 high and 300.5,
    // rounded to 301, wide.
    const int height = std::clamp(static_cast<int>(std::ceil(pixels)), 1, authoredHeight);
    const int width = std::clamp(
        static_cast<int>(std::lround(static_cast<double>(height) * authoredWidth / authoredHeight)), 1, authoredWidth);
    return {width, height};
}
