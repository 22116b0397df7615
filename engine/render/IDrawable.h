#pragma once

#include <cstdint>

namespace eng {

class Camera;
struct DrawContext;

// Something the render pipeline draws. Components register with RenderPipeline in OnEnable and
// unregister in OnDisable. Within a camera, drawables are ordered by sorting layer (its place in
// SortingLayers), sorting order, SortDepth far to near, then registration order.
class IDrawable {
public:
    virtual ~IDrawable() = default;

    // The game object's layer (0-31), tested against a camera's culling mask.
    virtual int drawLayer() const = 0;
    // A sorting layer id (SortingLayers); 0 is "Default".
    virtual int sortingLayer() const { return 0; }
    virtual int sortingOrder() const { return 0; }
    // Screen-space overlays are drawn after every camera, on the screen, by sorting order.
    virtual bool IsScreenOverlay() const { return false; }
    // When set, only that camera draws this (culling mask still applies).
    virtual Camera* targetCamera() const { return nullptr; }
    // Distance along the camera's forward axis; larger is drawn first.
    virtual float SortDepth(const Camera&) const { return 0.0f; }
    virtual void Draw(const DrawContext& context) = 0;
    // Starts ahead, on worker threads, what Draw with this context will have to make (the
    // rasterizations of vector sprites at the size it will ask), kept for up to `holdFrames`
    // frames, without drawing. Nothing by default.
    virtual void Prepare(const DrawContext& context, std::uint64_t holdFrames) { (void)context, (void)holdFrames; }
    // For a drawable whose picture depends only on its own state and the camera's: a digest of
    // that state, and the target pixels its bounds cover. 0 (the default) means it cannot tell;
    // it is then drawn every frame. Leading drawables whose digests hold still are kept by
    // the camera as one drawn layer (RenderPipeline).
    virtual std::uint64_t LayerDigest(const DrawContext& context, float& pixelArea) const {
        (void)context, (void)pixelArea;
        return 0;
    }
};

}  // namespace eng
