/*
 * Derives an interface rectangle from its parent's and passes changes down the tree. Size and
 * anchor point are computed on first use by Resolve; from then on Refresh recomputes them, and
 * RectChanged forwards a changed size or pivot to the children already resolved. The anchored
 * position is not stored: it is the local position minus the anchor point, so code that changes
 * the anchors must read it beforehand and put it back afterwards.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cmath>

namespace eng {

namespace {
// Shared by all rectangles, so each bump yields a number no rectangle has been given before. The
// first bump gives 2, which differs from the initial 1.
std::uint64_t g_rectVersion = 1;
}

bool RectTransform::Usable(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Rect RectTransform::ParentRect() const {
    if (const auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

Vector2 RectTransform::AnchorReference(const Rect& p) const {
    // The pivot picks a point between the two anchors. With a parent spanning -100 to 100, anchors
    // 0 and 1 and pivot 0.25, the point lies at -100 + 200 * 0.25 = -50.
    const Vector2 fraction = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return p.position() + p.size() * fraction;
}

void RectTransform::Resolve() const {
    if (resolved_) return;
    const Rect p = ParentRect();  // resolves the parents first
    resolved_ = true;
    // The anchors' span plus the size delta: a parent 200 wide with anchors 0 and 1 and a delta of
    // -20 gives 180. Without a RectTransform parent the span is zero and the delta is the size.
    size_ = p.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    reference_ = AnchorReference(p);
}

void RectTransform::SetLocalXY(Vector2 xy) {
    const Vector3& lp = localPosition();
    if (lp.x != xy.x || lp.y != xy.y) SetLocalPosition({xy.x, xy.y, lp.z});
}

void RectTransform::Refresh(bool rectMoved) {
    if (!resolved_) {
        Resolve();
        return;
    }
    // Must be read before reference_ is replaced. With local 15 and reference 10 the anchored
    // value is 5; if the reference moves to 40, the local position becomes 45.
    const Vector2 anchored = anchoredPosition();
    const Rect p = ParentRect();
    const Vector2 size = p.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    reference_ = AnchorReference(p);
    SetLocalXY(reference_ + anchored);
    if (size != size_ || rectMoved) {
        size_ = size;
        RectChanged();
    }
}

void RectTransform::RectChanged() {
    rectVersion_ = ++g_rectVersion;
    GameObject* go = gameObject();
    if (!go) return;
    for (const auto& child : go->children()) {
        auto* rt = dynamic_cast<RectTransform*>(child->transform());
        // A child whose own size stays the same only moves, and the recursion ends there, because
        // its children are placed in its local rectangle. Unresolved children are left to compute
        // everything on first use.
        if (rt && rt->resolved_ && !child->IsDestroyed()) rt->Refresh(false);
    }
}

void RectTransform::OnTransformChanged() {
    // Nothing has been derived yet, so the first Resolve will use whatever parent is set by then.
    if (!resolved_) return;
    // A new parent: the local position stays (Transform kept what it had to); the anchor point
    // and the size follow the new parent's rectangle.
    const Rect p = ParentRect();
    reference_ = AnchorReference(p);
    const Vector2 size = p.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    if (size != size_) {
        size_ = size;
        RectChanged();
    }
}

Vector2 RectTransform::anchoredPosition() const {
    Resolve();
    return Vector2(localPosition()) - reference_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (!Usable(v)) {
        Log::Warning("RectTransform '{}': anchored position is not a number; ignored",
                     gameObject() ? gameObject()->name() : "?");
        return;
    }
    Resolve();
    SetLocalXY(reference_ + v);
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    SetAnchoredPosition({v.x, v.y});
    // Z is judged separately: an unusable z leaves the depth alone while x and y may still apply,
    // and the reverse.
    if (std::isfinite(v.z)) SetLocalPosition({localPosition().x, localPosition().y, v.z});
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (!Usable(v) || v == anchorMin_) return;
    // Resolving first measures the anchored position against the old anchors, so it can be
    // restored against the new ones.
    Resolve();
    const Vector2 anchored = anchoredPosition();
    anchorMin_ = v;
    Refresh(false);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (!Usable(v) || v == anchorMax_) return;
    Resolve();
    const Vector2 anchored = anchoredPosition();
    anchorMax_ = v;
    Refresh(false);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (!Usable(v)) {
        Log::Warning("RectTransform '{}': size delta is not a number; ignored",
                     gameObject() ? gameObject()->name() : "?");
        return;
    }
    if (v == sizeDelta_) return;
    // Gives Refresh an old size to compare with. Unresolved, it would only compute the new size,
    // with no version bump and no word to the children.
    Resolve();
    sizeDelta_ = v;
    Refresh(false);
}

// A pivot change leaves the size equal, so the size test alone would miss it. At width 100, going
// from pivot 0 to 1 moves xMin from 0 to -100.
void RectTransform::SetPivot(Vector2 v) {
    if (!Usable(v) || v == pivot_) return;
    Resolve();
    pivot_ = v;
    // The rectangle moves against the pivot: children's anchor points move with it.
    Refresh(true);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(Vector2 v) {
    if (!Usable(v)) return;
    // Moves the lower-left corner while the upper-right stays. With delta 100, pivot 0.5 and
    // anchored 0, offsetMin is -50; setting -30 gives offset 20, delta 80 and anchored 10, and
    // offsetMax is still 10 + 40 = 50.
    const Vector2 offset = v - offsetMin();
    const Vector2 anchored = anchoredPosition();
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(anchored + offset * (Vector2(1.0f) - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    if (!Usable(v)) return;
    const Vector2 offset = v - offsetMax();
    const Vector2 anchored = anchoredPosition();
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(anchored + offset * pivot_);
}

Rect RectTransform::rect() const {
    Resolve();
    return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    for (auto& p : c) p = TransformPoint(p);
    return c;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!std::isfinite(size)) return;
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 sd = sizeDelta_;
    // Takes off what the anchors already span: a parent 300 wide with anchors 0 and 0.5 spans 150,
    // so a size of 200 needs a delta of 50.
    sd[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    if (!std::isfinite(inset) || !std::isfinite(size)) return;
    const int i = edge == Edge::Left || edge == Edge::Right ? 0 : 1;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_;
    Vector2 anchored = anchoredPosition();
    amin[i] = amax[i] = anchor;
    sd[i] = size;
    // Positions run away from the right or top edge as negatives. For the right edge with inset
    // 10, size 100 and pivot 0.5 this is -10 - 50 = -60, which puts the far side at -10. The other
    // axis keeps its value.
    anchored[i] = fromEnd ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = sd;
    Refresh(false);
    SetAnchoredPosition(anchored);
}

std::uint64_t RectTransform::rectVersion() const {
    // RectChanged passes over unresolved children, so resolving here makes later parent changes
    // show up in the version.
    Resolve();
    return rectVersion_;
}

void RectTransform::Fields(FieldVisitor& v) {
    Resolve();
    Transform::Fields(v);
    Vector2 amin = anchorMin_, amax = anchorMax_, piv = pivot_, sd = sizeDelta_;
    // Read after the base fields, so a local position changed there carries into the default
    // anchored position.
    const Vector2 before = anchoredPosition();
    Vector2 anchored = before;
    v("anchorMin", amin);
    v("anchorMax", amax);
    v("pivot", piv);
    v("sizeDelta", sd);
    v("anchoredPosition", anchored);
    // One unusable value discards all five, so old and new fields are never mixed.
    for (Vector2* p : {&amin, &amax, &piv, &sd, &anchored}) {
        if (!Usable(*p)) {
            Log::Warning("RectTransform '{}': a field is not a number; keeping the old value",
                         gameObject() ? gameObject()->name() : "?");
            amin = anchorMin_, amax = anchorMax_, piv = pivot_, sd = sizeDelta_, anchored = before;
            break;
        }
    }
    // Compared before pivot_ is overwritten, since Refresh cannot detect a pivot change itself.
    const bool pivotChanged = piv != pivot_;
    anchorMin_ = amin;
    anchorMax_ = amax;
    pivot_ = piv;
    sizeDelta_ = sd;
    Refresh(pivotChanged);
    SetAnchoredPosition(anchored);
}

}  // namespace eng
