#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/IDrawable.h"
#include "engine/render/RectInt.h"
#include "engine/render/Vertex2D.h"
#include "engine/ui/RaycastResult.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Camera;
class Graphic;
class Material;
class Texture;
class RectTransform;

// The root of an interface tree and the drawable that draws it, in hierarchy order (a parent
// before its children, earlier siblings first). Screen-space overlay canvases are sized to the
// screen and placed so their world units are screen pixels (origin bottom-left), then drawn
// over every camera by sortingOrder. Screen-space camera canvases sit planeDistance in front of
// their camera, filling its view (without a camera they act as overlays). World-space canvases
// are placed like any object. A canvas inside another canvas is drawn with it.
// Content: "_renderMode", "_worldCamera" (ref), "_planeDistance", "_sortingLayer" (name),
// "_sortingOrder", "_scaleFactor" (used without a CanvasScaler).
class Canvas : public Behaviour, public IDrawable {
    ENG_TYPE(Canvas)
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    // One drawn element, in draw order, with what the canvas groups and masks above it say.
    struct Element {
        Graphic* graphic = nullptr;
        float alpha = 1;
        bool blocksRaycasts = true;
        std::vector<const RectTransform*> masks;
    };

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m) { renderMode_ = m; }
    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d);
    int sortingLayerID() const { return sortingLayerId_; }
    void SetSortingLayerID(int id) { sortingLayerId_ = id; }
    std::string sortingLayerName() const;
    void SetSortingLayerName(std::string_view name);
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The CanvasScaler's factor when there is one, else the canvas's own.
    float scaleFactor() const;
    void SetScaleFactor(float s);

    RectTransform* rectTransform() const;
    bool isRootCanvas() const { return rootCanvas() == this; }
    Canvas* rootCanvas() const;
    // The camera pointer positions are seen through: null for overlays.
    Camera* eventCamera() const;
    // The pixels the canvas covers: the screen, or its camera's view.
    Vector2 screenSize() const;
    // Target pixels one local unit of t covers (t inside this canvas).
    float PixelsPerUnitFor(const Transform& t) const;

    // Sizes and places the root for the screen or camera, then runs the layout passes.
    void UpdateCanvas();
    // UpdateCanvas on every enabled root canvas.
    static void ForceUpdateCanvases();

    std::vector<Element> CollectElements() const;
    // The raycast targets under a screen point, topmost first.
    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& out);

    // IDrawable
    int drawLayer() const override;
    int sortingLayer() const override { return sortingLayerId_; }
    int sortingOrder() const override { return sortingOrder_; }
    bool IsScreenOverlay() const override;
    Camera* targetCamera() const override;
    float SortDepth(const Camera& camera) const override;
    void Draw(const DrawContext& context) override;
    // Every draw call's texture (and its version), clip, vertices and material: a canvas that
    // holds still joins its camera's drawn layer.
    std::uint64_t LayerDigest(const DrawContext& context, float& pixelArea) const override;

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // One draw call: a run of triangles of one texture and clip, or a quad drawn through the
    // element's material (corners bottom-left, bottom-right, top-right, top-left).
    struct DrawStep {
        bool effect = false;
        const Texture* texture = nullptr;
        std::optional<RectInt> clip;
        std::vector<Vertex2D> pixels;
        std::vector<DrawContext::Vertex> worldVerts;
        std::vector<int> indices;
        const Material* material = nullptr;
        std::array<Vector3, 4> corners{};
        std::array<Vector2, 4> uvs{};
        Color color;
    };
    // Lays the canvas out (with layOut) and lists what drawing it takes, in order.
    void CollectDrawSteps(const DrawContext& ctx, std::vector<DrawStep>& steps, bool layOut);

    bool ActsAsOverlay() const;

    // The pass whose LayerDigest laid the canvas out, so its Draw does not lay it out again.
    mutable std::uint64_t laidOutPass_ = 0;
    void PlaceRoot();

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
    int sortingLayerId_ = 0;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1;
    bool registered_ = false;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::Canvas::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace");
