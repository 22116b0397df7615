#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/render/Rect.h"

#include <array>
#include <cstdint>

namespace eng {

// A transform for interface elements: a rectangle placed against its parent's rectangle by
// anchors (fractions of the parent, min and max), a pivot (fraction of its own rectangle), an
// anchored position (the pivot's offset from the anchor point) and a size delta (size beyond
// the anchors' span). The local position always follows, so world positions work as for any
// transform; moving the transform directly moves the anchored position with it.
// Content: "transform": {"type": "RectTransform", "anchorMin", "anchorMax", "pivot",
// "anchoredPosition", "sizeDelta"} beside the plain transform's "position", "rotation", "scale".
class RectTransform : public Transform {
    ENG_TYPE(RectTransform)
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Lower-left and upper-right corners relative to their anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // In local space: the pivot is the origin.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Sets the size along an axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, at an inset from it, with a size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Bumped whenever the rectangle's size or pivot changes (its own or through a parent).
    std::uint64_t rectVersion() const;

    void Fields(FieldVisitor& v) override;

protected:
    void OnTransformChanged() override;

private:
    static bool Usable(Vector2 v);
    // The parent's rectangle (a point at the origin when the parent is no RectTransform).
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    void Resolve() const;
    // Recomputes size and anchor point after a change, keeping the anchored position.
    void Refresh(bool rectMoved);
    void RectChanged();
    void SetLocalXY(Vector2 xy);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    // Derived state, filled on first use.
    mutable bool resolved_ = false;
    mutable Vector2 reference_{0, 0};  // local position of the anchor point
    mutable Vector2 size_{100, 100};
    mutable std::uint64_t rectVersion_ = 1;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::RectTransform::Axis, "Horizontal", "Vertical");
ENG_ENUM_NAMES(eng::RectTransform::Edge, "Left", "Right", "Top", "Bottom");
