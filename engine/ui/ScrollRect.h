#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class RectTransform;

// Moves a content rectangle inside a viewport by dragging, along the enabled axes. Past the
// edges the content follows the pointer less and less (Elastic) and springs back over about
// `elasticity` seconds, stops at the edges (Clamped), or goes anywhere (Unrestricted). Let go,
// it keeps its speed and slows by decelerationRate per second (inertia). Times are real time.
// normalizedPosition is (0, 0) at the bottom-left of the content, (1, 1) at the top-right.
// A notch of the mouse wheel moves the content scrollSensitivity units, never past the edges
// (unless Unrestricted): toward the player is onward, down a vertical list and right along a
// horizontal one.
// Content: "_content", "_viewport" (refs; the viewport defaults to this object), "_horizontal",
// "_vertical", "_movementType", "_elasticity", "_inertia", "_decelerationRate",
// "_scrollSensitivity".
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    ENG_TYPE(ScrollRect)
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const;
    void SetContent(RectTransform* content);
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movement_; }
    void SetMovementType(MovementType m) { movement_ = m; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float e);
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float decelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float r);
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float units) { scrollSensitivity_ = units; }
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);

    // Called with the normalized position whenever the content moved.
    UiEvent<Vector2>& onValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void Fields(FieldVisitor& v) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min{0, 0}, max{0, 0};
        Vector2 size() const { return max - min; }
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content must move (after moving by delta) to be back inside the view.
    Vector2 Offset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    bool PointerInViewport(Vector2 screen, Vector2& local) const;
    void SetNormalized(int axis, float value);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    float scrollSensitivity_ = 120.0f;

    UiEvent<Vector2> onValueChanged_;
    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    Vector2 pointerStart_{0, 0};
    Vector2 contentStart_{0, 0};
    Vector2 previousPosition_{0, 0};
    bool hasPrevious_ = false;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::ScrollRect::MovementType, "Unrestricted", "Elastic", "Clamped");
