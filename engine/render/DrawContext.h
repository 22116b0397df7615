#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/BlendMode.h"
#include "engine/render/RectInt.h"

#include <array>
#include <span>

namespace eng {

class Camera;
class GraphicsDevice;
class Texture;

// What a drawable gets to draw with: the device, the camera (null for screen overlays) and the
// matrix from world space to target pixels (top-left origin). For a point p,
// c = worldToPixel * (p, 1) gives the pixel (c.x / c.w, c.y / c.w) and the depth c.z (distance
// along the camera's forward axis; 0 for overlays, whose world units are screen pixels with the
// origin at the bottom left).
struct DrawContext {
    GraphicsDevice& device;
    const Camera* camera = nullptr;
    Matrix4x4 worldToPixel{1.0f};
    int targetWidth = 0;
    int targetHeight = 0;
    RectInt viewport{};  // the pixels the camera draws into, top-left origin
    float nearClip = 0.0f;
    float farClip = 1e9f;
    // The camera's axes in world space, for things that face it (particles).
    Vector3 cameraRight{1, 0, 0};
    Vector3 cameraUp{0, 1, 0};
    Vector3 cameraForward{0, 0, 1};

    struct Vertex {
        Vector3 position;  // world space
        Color color;
        Vector2 uv;
    };

    // Pixel x, y (top-left origin) and depth.
    Vector3 WorldToPixel(const Vector3& world) const;
    // Target pixels per world unit for something at this point facing the camera.
    float PixelsPerUnitAt(const Vector3& world) const;
    // True when a quad (world corners) certainly draws no pixel of the viewport: every corner is
    // in front of the camera and their pixel bounds miss it. Lets drawables skip the work of
    // preparing what would not show.
    bool Culls(const std::array<Vector3, 4>& corners) const;
    // Triangles in world space, clipped to the near and far planes. Quads seen at a slant are
    // split further so their textures keep their perspective.
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) const;
    // Corners in the order lower-left, lower-right, upper-right, upper-left.
    void DrawQuad(const Texture* texture, const std::array<Vector3, 4>& corners, const std::array<Vector2, 4>& uvs,
                  const Color& color, BlendMode blend) const;
};

}  // namespace eng
