/*
 * Turns pointer drags, wheel notches and leftover speed into a new anchored position for the
 * content. Each path proposes a position, asks Offset how far that would leave the edges, corrects
 * it and writes it through SetContentPosition. The drag handlers only move the content and set
 * dragging_. LateUpdate measures the speed while a drag lasts, then uses that speed to coast or
 * spring back, and raises the change event by comparing positions between frames. Bounds are
 * measured in the viewport's local space, so view and content can be compared directly.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

std::string NameOf(const Component* c) { return c->gameObject() ? c->gameObject()->name() : std::string("?"); }

// How far a drag past the edge shows: less and less the further it goes, never a full view.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target that settles in about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the elasticity is 0, which then acts as a nearly instant
    // snap.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (out > target)) {  // overshot
        out = target;
        velocity = 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::content() const { return content_.get(); }
void ScrollRect::SetContent(RectTransform* c) { content_ = c; }

// Without a usable viewport reference this object's own rectangle serves, and the result is still
// null if its transform is not a RectTransform. Callers check for that.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::SetViewport(RectTransform* v) { viewport_ = v; }

void ScrollRect::SetElasticity(float e) {
    if (!std::isfinite(e) || e < 0) {
        Log::Warning("ScrollRect '{}': elasticity {} is not usable; keeping {}", NameOf(this), e, elasticity_);
        return;
    }
    elasticity_ = e;
}

void ScrollRect::SetDecelerationRate(float r) {
    if (!std::isfinite(r) || r < 0 || r > 1) {
        Log::Warning("ScrollRect '{}': deceleration rate {} is outside 0..1; keeping {}", NameOf(this), r,
                     deceleration_);
        return;
    }
    deceleration_ = r;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* v = viewport();
    if (!v) return {};
    const Rect r = v->rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v) return {};
    // Inverted extremes, so the first corner replaces both. Taking the min and max of all corners
    // gives an upright box even when the content is rotated or scaled against the viewport.
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const Vector3& corner : c->GetWorldCorners()) {
        const Vector3 p = v->InverseTransformPoint(corner);
        b.min = glm::min(b.min, Vector2(p));
        b.max = glm::max(b.max, Vector2(p));
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    const Bounds view = ViewBounds();
    for (int i = 0; i < 2; ++i) {
        // With a view of 300, content of 100 and a pivot y of 1, the excess of 200 all goes below,
        // so the content rests at the top. After this the bounds are at least view-sized, so a gap
        // cannot open at both ends of an axis at once.
        const float excess = view.size()[i] - b.size()[i];
        if (excess > 0) {
            b.min[i] -= excess * c->pivot()[i];
            b.max[i] += excess * (1 - c->pivot()[i]);
        }
    }
    return b;
}

// With a view from 0 to 100 and content from -50 to 150, a delta of 80 puts the left edge at 30,
// so offset.x is -30. Disabled axes report 0.
Vector2 ScrollRect::Offset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movement_ == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const Vector2 min = content.min + delta, max = content.max + delta;
    if (horizontal_) {
        if (min.x > view.min.x)
            offset.x = view.min.x - min.x;
        else if (max.x < view.max.x)
            offset.x = view.max.x - max.x;
    }
    if (vertical_) {
        if (max.y < view.max.y)
            offset.y = view.max.y - max.y;
        else if (min.y > view.min.y)
            offset.y = view.min.y - min.y;
    }
    return offset;
}

// A disabled axis keeps its current coordinate, so callers may compute both axes freely.
void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content();
    if (!c) return;
    const Vector2 current = c->anchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position != current) c->SetAnchoredPosition(position);
}

// Converts through the root canvas's event camera, or with a null camera when there is no canvas
// above. On false, callers leave the drag as it was.
bool ScrollRect::PointerInViewport(Vector2 screen, Vector2& local) const {
    const RectTransform* v = viewport();
    if (!v) return false;
    const Canvas* canvas = GetComponentInParent<Canvas>();
    const Camera* cam = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, screen, cam, local);
}

// Stops content that is still coasting before a drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content()) return;
    // From where the press began, so the content keeps under the finger past the threshold.
    if (!PointerInViewport(e.pressPosition, pointerStart_)) return;
    contentStart_ = content()->anchoredPosition();
    // Set last, so a press that could not be converted leaves OnDrag doing nothing.
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content()) return;
    Vector2 local;
    if (!PointerInViewport(e.position, local)) return;
    // Computed from the stored start points and not from the last event, so neither rounding nor
    // the edge resistance builds up over a long drag.
    Vector2 position = contentStart_ + (local - pointerStart_);
    const Vector2 current = content()->anchoredPosition();
    const Vector2 offset = Offset(position - current);
    // This pulls the position fully back to the edge. Elastic movement then gives part of the
    // overshoot back: an offset of -100 in a view of 200 ends about 43 past the edge.
    position += offset;
    if (movement_ == MovementType::Elastic) {
        const Vector2 view = ViewBounds().size();
        for (int i = 0; i < 2; ++i) {
            if (offset[i] != 0) position[i] -= RubberDelta(offset[i], view[i]);
        }
    }
    SetContentPosition(position);
}

// The velocity is left alone, so LateUpdate can carry on with the speed measured during the drag.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content();
    if (!c || dragging_) return;
    // Content moves up (y) and left (x) to show what comes next.
    Vector2 delta{-e.scrollDelta.x, -e.scrollDelta.y};
    if (vertical_ && !horizontal_) {
        // A mostly sideways scroll still drives a vertical list. The sign is not flipped here,
        // because a positive x means onward just as a negative y does.
        if (std::abs(e.scrollDelta.x) > std::abs(e.scrollDelta.y)) delta.y = e.scrollDelta.x;
        delta.x = 0;
    } else if (horizontal_ && !vertical_) {
        if (std::abs(e.scrollDelta.y) > std::abs(e.scrollDelta.x)) delta.x = e.scrollDelta.y;
        delta.y = 0;
    }
    const Vector2 current = c->anchoredPosition();
    Vector2 position = current + delta * scrollSensitivity_;
    // Elastic movement gets no overshoot from the wheel; it stops at the edge as Clamped does.
    if (movement_ != MovementType::Unrestricted) position += Offset(position - current);
    velocity_ = {0, 0};
    SetContentPosition(position);
    e.Use();
}

// Forgetting the previous position keeps a move made while disabled from counting as a change or
// as drag speed on return.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
    hasPrevious_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // Measured before anything moves, as the spring needs the distance still left to the edge.
    const Vector2 offset = Offset({0, 0});
    if (!dragging_ && dt > 0 && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
        Vector2 position = c->anchoredPosition();
        for (int i = 0; i < 2; ++i) {
            if (movement_ == MovementType::Elastic && offset[i] != 0) {
                float speed = velocity_[i];
                position[i] = SmoothDamp(position[i], position[i] + offset[i], speed, elasticity_, dt);
                // Speeds under 1 unit per second become 0, so the motion comes to an end. The same
                // cut-off applies to coasting below.
                velocity_[i] = std::abs(speed) < 1 ? 0 : speed;
            } else if (inertia_) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.135, a speed of 1000 falls to 135. A rate of 1 never slows, and 0 stops at
                // once.
                velocity_[i] *= std::pow(deceleration_, dt);
                if (std::abs(velocity_[i]) < 1) velocity_[i] = 0;
                position[i] += velocity_[i] * dt;
            } else {
                velocity_[i] = 0;
            }
        }
        if (movement_ == MovementType::Clamped) position += Offset(position - c->anchoredPosition());
        SetContentPosition(position);
    }
    const Vector2 now = c->anchoredPosition();
    if (dragging_ && inertia_ && dt > 0 && hasPrevious_) {
        const Vector2 fresh = (now - previousPosition_) / dt;
        // Blends in the newest speed to smooth uneven frames: a dt of 0.02 takes 20% of it, and
        // from 0.1 seconds up it replaces the old value.
        velocity_ = velocity_ + (fresh - velocity_) * std::min(1.0f, dt * 10);
    }
    if (hasPrevious_ && now != previousPosition_) onValueChanged_.Invoke(normalizedPosition());
    // Stores the position read before the listeners ran, so a move made by a listener is noticed
    // and reported next frame.
    previousPosition_ = now;
    hasPrevious_ = true;
}

Vector2 ScrollRect::normalizedPosition() const {
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    Vector2 out{0, 0};
    for (int i = 0; i < 2; ++i) {
        const float hidden = content.size()[i] - view.size()[i];
        // With nothing hidden there is no range to divide by, so the result is just one end or the
        // other.
        if (hidden <= 0.001f)
            out[i] = view.min[i] > content.min[i] + 0.001f ? 1.0f : 0.0f;
        else
            out[i] = (view.min[i] - content.min[i]) / hidden;
    }
    return out;
}

// Works on a disabled axis too and does not limit value to 0..1. With a view minimum of 0 and 200
// units hidden, 0.25 puts the content's minimum at -50. The change event follows from LateUpdate,
// not from here.
void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* c = content();
    if (!c || !std::isfinite(value)) return;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const float hidden = content.size()[axis] - view.size()[axis];
    const float wantedMin = view.min[axis] - value * hidden;
    const float delta = wantedMin - content.min[axis];
    if (std::abs(delta) > 0.001f) {
        Vector2 p = c->anchoredPosition();
        p[axis] += delta;
        c->SetAnchoredPosition(p);
        velocity_[axis] = 0;
    }
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

void ScrollRect::Fields(FieldVisitor& v) {
    v("_content", content_);
    v("_viewport", viewport_);
    v("_horizontal", horizontal_);
    v("_vertical", vertical_);
    v("_movementType", movement_);
    // Visited through a copy so that a changed value passes the setter's range check; a bad one is
    // logged and the old one kept. The deceleration rate is handled likewise.
    float e = elasticity_;
    v("_elasticity", e);
    if (e != elasticity_) SetElasticity(e);
    v("_inertia", inertia_);
    v("_scrollSensitivity", scrollSensitivity_);
    float d = deceleration_;
    v("_decelerationRate", d);
    if (d != deceleration_) SetDecelerationRate(d);
}

}  // namespace eng
