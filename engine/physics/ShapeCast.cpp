/*
 * Finds where a ray or a swept sphere first meets a box or a sphere. Box tests move the ray into
 * the box's own axes, where the box is axis-aligned, and turn the result back to world space; the
 * axes are orthonormal, so distances carry over unchanged. A swept sphere is treated as a ray
 * against the target grown by the radius, which rounds a box's edges and corners and brings in the
 * capsule and ball tests. Directions must be unit length, since the ball test relies on it. A
 * start that already overlaps gives distance 0 and a normal of -dir.
 */
#include "engine/physics/ShapeCast.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

namespace {

constexpr float kParallel = 1e-12f;

struct SlabHit {
    float t;
    int axis;    // -1: the origin is inside
    float sign;  // of the entry face's normal along that axis
};

// Ray against the axis-aligned box [-h, h] (local space).
std::optional<SlabHit> Slabs(const Vector3& o, const Vector3& d, const Vector3& h, float maxDistance) {
    // Starting at 0 rather than minus infinity ignores entries behind the origin. If no slab
    // raises tmin, the origin is inside or on the surface and axis stays -1.
    float tmin = 0, tmax = maxDistance;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Dividing by a near-zero component is avoided; such a ray never leaves its slab, so it
        // misses if it starts outside.
        if (std::abs(d[i]) < kParallel) {
            if (std::abs(o[i]) > h[i]) return std::nullopt;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv;
        float t2 = (h[i] - o[i]) * inv;
        // With o = 5, d = -1 and h = 1 the planes give 6 and 4; the swap makes 4 the entry and 6
        // the exit.
        if (t1 > t2) std::swap(t1, t2);
        const float s = d[i] > 0 ? -1.0f : 1.0f;  // entering through the face the ray looks at
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    return SlabHit{tmin, axis, sign};
}

Vector3 Clamp(const Vector3& p, const Vector3& h) { return glm::clamp(p, -h, h); }

Vector3 AxisNormal(int axis, float sign) {
    Vector3 n{0, 0, 0};
    n[axis] = sign;
    return n;
}

}  // namespace

std::optional<ShapeCast::Result> ShapeCast::RayBox(const OrientedBox& box, const Vector3& origin, const Vector3& dir,
                                                   float maxDistance) {
    const Vector3 o = box.ToLocal(origin);
    const Vector3 d = box.DirectionToLocal(dir);
    const auto hit = Slabs(o, d, box.halfExtents, maxDistance);
    if (!hit) return std::nullopt;
    Result r;
    r.distance = hit->t;
    if (hit->axis < 0) {
        r.point = origin;
        r.normal = -dir;
        return r;
    }
    Vector3 p = o + d * hit->t;
    p[hit->axis] = hit->sign * box.halfExtents[hit->axis];  // exactly on the face
    r.point = box.ToWorld(p);
    r.normal = box.DirectionToWorld(AxisNormal(hit->axis, hit->sign));
    return r;
}

std::optional<ShapeCast::Result> ShapeCast::SphereBox(const OrientedBox& box, const Vector3& origin, const Vector3& dir,
                                                      float radius, float maxDistance) {
    if (radius <= 0) return RayBox(box, origin, dir, maxDistance);
    const Vector3& h = box.halfExtents;
    const Vector3 o = box.ToLocal(origin);
    const Vector3 d = box.DirectionToLocal(dir);
    Result r;

    // The box point nearest the sphere's centre, which is the centre itself when it lies inside
    // the box.
    const Vector3 q0 = Clamp(o, h);
    const float d0 = glm::length(o - q0);
    if (d0 <= radius) {
        r.distance = 0;
        r.point = box.ToWorld(q0);
        r.normal = -dir;
        return r;
    }

    // The box grown by the radius on every side contains the rounded one, so a miss is a miss.
    const auto slab = Slabs(o, d, h + Vector3(radius), maxDistance);
    if (!slab) return std::nullopt;
    const Vector3 p0 = o + d * slab->t;
    const Vector3 q = Clamp(p0, h);
    const float gap = glm::length(p0 - q);
    // Over a flat face the gap equals the radius, give or take rounding, hence the tolerance. Near
    // an edge it is larger: with half extents 1 and radius 0.5, entering at (-1.5, 1.4, 0) clamps
    // to (-1, 1, 0), a gap of about 0.64, so the edges must decide.
    if (gap <= radius * (1 + 1e-4f) + 1e-6f) {
        // Entered through a face of the rounded box.
        r.distance = slab->t;
        r.point = box.ToWorld(q);
        // A zero gap has no direction to normalise, so the entered face supplies the normal; max
        // keeps axis -1 from being used as an index.
        r.normal = gap > 0
                       ? box.DirectionToWorld((p0 - q) / gap)
                       : box.DirectionToWorld(AxisNormal(std::max(slab->axis, 0), slab->axis < 0 ? 1.0f : slab->sign));
        return r;
    }

    // Past the flat part: the sphere can only meet an edge or a corner, the rounded parts.
    std::optional<float> best;
    // Tests all 12 edges: k is the direction an edge runs in, and the two bits of corner pick the
    // signs on the other two axes. On a flat box, edges along the zero axis shrink to points,
    // which RayCapsule treats as balls.
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            Vector3 a{0, 0, 0};
            a[i] = (corner & 1) ? h[i] : -h[i];
            a[j] = (corner & 2) ? h[j] : -h[j];
            Vector3 b = a;
            a[k] = -h[k];
            b[k] = h[k];
            if (auto t = RayCapsule(o, d, a, b, radius); t && (!best || *t < *best)) best = t;
        }
    }
    // RayCapsule takes no distance limit, so it is applied here.
    if (!best || *best > maxDistance) return std::nullopt;
    const Vector3 c = o + d * *best;
    const Vector3 qc = Clamp(c, h);
    const float len = glm::length(c - qc);
    r.distance = *best;
    r.point = box.ToWorld(qc);
    r.normal = len > 0 ? box.DirectionToWorld((c - qc) / len) : -dir;
    return r;
}

std::optional<ShapeCast::Result> ShapeCast::SphereSphere(const Vector3& center, float sphereRadius,
                                                         const Vector3& origin, const Vector3& dir, float radius,
                                                         float maxDistance) {
    // Sphere radius 1, caster radius 0.5 and a start 10 away, heading for the center, give 10 -
    // 1.5 = 8.5.
    const auto t = RayBall(origin, dir, center, sphereRadius + std::max(radius, 0.0f));
    if (!t || *t > maxDistance) return std::nullopt;
    Result r;
    r.distance = *t;
    const Vector3 c = origin + dir * *t;
    const Vector3 toCaster = c - center;
    const float len = glm::length(toCaster);
    if (*t == 0) {
        // Starts inside or touching: the caster's own centre if it lies within the ball.
        r.normal = -dir;
        // The first branch also covers len = 0, so the division never sees a zero length.
        r.point = len <= sphereRadius ? origin : center + toCaster / len * sphereRadius;
        return r;
    }
    r.normal = len > 0 ? toCaster / len : -dir;
    r.point = center + r.normal * sphereRadius;
    return r;
}

std::optional<float> ShapeCast::RayBall(const Vector3& origin, const Vector3& dir, const Vector3& center,
                                        float radius) {
    const Vector3 m = origin - center;
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0) return 0.0f;
    // Outside the ball and heading away from its center, so both roots are negative.
    if (b > 0) return std::nullopt;
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    // The nearer root of t * t + 2bt + c = 0, which has this form only for a unit dir. From 5 away
    // with radius 1: b = -5, c = 24, disc = 1, t = 4.
    return std::max(0.0f, -b - std::sqrt(disc));
}

// The capsule is the union of two end balls and the tube between them, so the earliest hit among
// the three is the answer.
std::optional<float> ShapeCast::RayCapsule(const Vector3& origin, const Vector3& dir, const Vector3& a,
                                           const Vector3& b, float radius) {
    std::optional<float> best;
    auto consider = [&](std::optional<float> t) {
        if (t && (!best || *t < *best)) best = t;
    };
    consider(RayBall(origin, dir, a, radius));
    const Vector3 ab = b - a;
    const float length = glm::length(ab);
    if (length <= 0) return best;
    consider(RayBall(origin, dir, b, radius));

    const Vector3 axis = ab / length;
    const Vector3 m = origin - a;
    const float md = glm::dot(m, axis), dd = glm::dot(dir, axis);
    // Removing the part along the axis reduces the tube to a circle. dp is generally shorter than
    // unit length, so the full quadratic with qa is needed.
    const Vector3 mp = m - axis * md, dp = dir - axis * dd;
    const float qa = glm::dot(dp, dp);
    const float qb = 2 * glm::dot(mp, dp);
    const float qc = glm::dot(mp, mp) - radius * radius;
    if (qa < kParallel) {
        // Along the axis: inside the tube means the side is never crossed; the end balls decide.
        return best;
    }
    const float disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return best;
    float t = (-qb - std::sqrt(disc)) / (2 * qa);
    // This counts as a hit only if the start also lies between the ends, checked below; beyond
    // them, an end ball must be met first.
    if (qc <= 0) t = 0;  // already within the tube's radius
    if (t < 0) return best;
    // Position along the axis at time t. Outside 0 to length the ray met only the endless
    // extension of the tube.
    const float s = md + t * dd;
    if (s >= 0 && s <= length) consider(t);
    return best;
}

}  // namespace eng
