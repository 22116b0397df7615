/*
 * Builds the tweens that move, jump, rotate, scale, shake and punch a Transform. The public
 * functions check their arguments, mostly through shared builders, and have the current
 * TweenManager create a plugin; a failed check logs a warning and gives back an empty Tween. Plain
 * moves and scales use DirectValuePlugin with stateless read and write types, while the other
 * motions have plugins of their own. Those save the start value in Setup, and Move computes each
 * pose from it and the eased progress, so Setup has to come before Move.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValuePlugin.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace eng {

namespace {

// Picks which vector of the transform a tween works on, so that one Read and Write pair serves
// moves, scales and jumps.
enum class Channel { World, Local, Scale };

Vector3 Read(const Transform& t, Channel c) {
    switch (c) {
        case Channel::World: return t.position();
        case Channel::Local: return t.localPosition();
        case Channel::Scale: return t.localScale();
    }
    // Reached only with a value outside the enumerators; it gives a zero vector.
    return {};
}

void Write(Transform& t, Channel c, const Vector3& v) {
    switch (c) {
        case Channel::World: t.SetPosition(v); break;
        case Channel::Local: t.SetLocalPosition(v); break;
        case Channel::Scale: t.SetLocalScale(v); break;
    }
}

// The channel is a template argument, not a field, so the accessor has no state and each channel
// gives a plugin type of its own.
template <Channel C>
struct ReadVector {
    Vector3 operator()(const Transform& t) const { return Read(t, C); }
};
template <Channel C>
struct WriteVector {
    void operator()(Transform& t, const Vector3& v) const { Write(t, C, v); }
};

// One axis; the other two are read fresh each time, so other tweens may move them.
template <Channel C, int Axis>
struct ReadAxis {
    float operator()(const Transform& t) const { return Read(t, C)[Axis]; }
};
template <Channel C, int Axis>
struct WriteAxis {
    void operator()(Transform& t, float x) const {
        // The whole vector is read again just before writing. With x and y tweens on one
        // transform, a stored copy would put the other axis back to an old value.
        Vector3 v = Read(t, C);
        v[Axis] = x;
        Write(t, C, v);
    }
};

// True means the caller must stop: the warning is already logged and there is no live transform to
// use.
bool Missing(const Transform* t, const char* what) {
    if (IsAlive(t)) return false;
    Log::Warning("{}: the transform is missing or destroyed", what);
    return true;
}

// Non-finite inputs would spread NaN through the transform.
bool Invalid(const Vector3& v, const char* what) {
    if (!glm::any(glm::isnan(v)) && !glm::any(glm::isinf(v))) return false;
    Log::Warning("{}: ({}, {}, {}) is not a valid value", what, v.x, v.y, v.z);
    return true;
}

bool Invalid(const Quaternion& q, const char* what) {
    const float length = glm::length(q);
    // A NaN or infinite component makes the length non-finite. The lower limit rejects quaternions
    // near zero, which QuaternionPlugin could not normalize.
    if (std::isfinite(length) && length > 1e-6f) return false;
    Log::Warning("{}: ({}, {}, {}, {}) is not a rotation", what, q.w, q.x, q.y, q.z);
    return true;
}

template <Channel C>
Tween VectorTween(Transform* t, const Vector3& end, float duration, bool snapping, const char* what) {
    if (Missing(t, what)) return {};
    using P = detail::DirectValuePlugin<Transform, Vector3, ReadVector<C>, WriteVector<C>>;
    // The second t and everything after it are the arguments of the plugin's constructor.
    return TweenManager::Current().Create<P>(duration, t, t, end, snapping);
}

template <Channel C, int Axis>
Tween AxisTween(Transform* t, float end, float duration, bool snapping, const char* what) {
    if (Missing(t, what)) return {};
    using P = detail::DirectValuePlugin<Transform, float, ReadAxis<C, Axis>, WriteAxis<C, Axis>>;
    return TweenManager::Current().Create<P>(duration, t, t, end, snapping);
}

Quaternion ReadRotation(const Transform& t, bool local) { return local ? t.localRotation() : t.rotation(); }

void WriteRotation(Transform& t, bool local, const Quaternion& q) {
    if (local)
        t.SetLocalRotation(q);
    else
        t.SetRotation(q);
}

// A plugin with state of its own that moves a transform. The transform is the tween's watched
// object, so the pass checks it once a step and calls Move through a plain pointer.
template <class Derived>
class TransformPlugin : public detail::TweenPlugin {
public:
    explicit TransformPlugin(Transform* t) : target_(t), transform_(t) {}

    // Stores a plain function pointer style entry instead of a virtual Move. The object is saved
    // as Derived* because the callback casts the void* back to exactly that type; saving a base
    // pointer there would break the cast.
    void Bind(detail::TweenState& s) {
        detail::Watch(s, transform_);
        s.object = static_cast<Derived*>(this);
        s.write = [](void* self, const detail::TweenState&, float eased, int increments) {
            static_cast<Derived*>(self)->Move(eased, increments);
        };
    }

    bool Alive() const override { return static_cast<bool>(target_); }

protected:
    // Null once destroyed.
    Transform* Live() const { return target_.get(); }
    // Alive whenever Move is called.
    Transform& Moved() const { return *transform_; }

private:
    // Two handles to one transform: the Ref notices destruction and serves Setup and Alive, while
    // the plain pointer saves Move that lookup and is valid only as long as the watch holds.
    Ref<Transform> target_;
    Transform* transform_;
};

// Hops over a straight line; the hop height is 0 at every landing.
class JumpPlugin final : public TransformPlugin<JumpPlugin> {
public:
    // start_ and end_ hold the end argument only until Setup replaces them with the real ends.
    JumpPlugin(Transform* t, bool local, const Vector3& end, float power, int jumps, bool snapping)
        : TransformPlugin(t),
          local_(local),
          endArg_(end),
          start_(end),
          end_(end),
          power_(power),
          jumps_(jumps),
          snapping_(snapping) {}

    void Setup(detail::TweenState&, bool relative, bool from) override {
        const Transform* t = Live();
        if (!t) return;
        const Vector3 current = Read(*t, local_ ? Channel::Local : Channel::World);
        // Moving from 2 with an argument of 5 ends at 5, or at 7 when relative. With from, the two
        // ends swap, so the tween starts at 5 or 7 and finishes at 2.
        const Vector3 goal = relative ? current + endArg_ : endArg_;
        start_ = from ? goal : current;
        end_ = from ? current : goal;
    }

    void Move(float eased, int increments) {
        Transform* t = &Moved();
        // Each increment adds the full distance once more. From 0 to 10 with eased 0.5 and 2
        // increments, the line part is 5 + 20 = 25.
        const Vector3 shift = (end_ - start_) * static_cast<float>(increments);
        // At exactly 1 the stored end is used, because start + (end - start) may miss it by a
        // rounding error.
        Vector3 p = (eased == 1.0f ? end_ : start_ + (end_ - start_) * eased) + shift;
        const float u = eased * static_cast<float>(jumps_);
        // f is the progress within the current hop, and 4f(1 - f) is a parabola that is 0 at both
        // ends and 1 in the middle. With 2 jumps, eased 0.25 gives u = 0.5 and the full power as
        // height; eased 0.5 gives u = 1, f = 0 and a landing. floor keeps f in range for a
        // negative eased value too.
        const float f = u - std::floor(u);
        p.y += power_ * 4.0f * f * (1.0f - f);
        // Rounds after the hop is added, so the height moves in whole units as well.
        if (snapping_) p = glm::round(p);
        Write(*t, local_ ? Channel::Local : Channel::World, p);
    }

private:
    bool local_;
    Vector3 endArg_, start_, end_;
    float power_;
    int jumps_;
    bool snapping_;
};

// Euler angles, each axis the short way (Fast) or the whole way (FastBeyond360).
class EulerPlugin final : public TransformPlugin<EulerPlugin> {
public:
    EulerPlugin(Transform* t, bool local, const Vector3& end, bool shortest)
        : TransformPlugin(t), local_(local), shortest_(shortest), endArg_(end) {}

    void Setup(detail::TweenState&, bool relative, bool from) override {
        const Transform* t = Live();
        if (!t) return;
        const Vector3 current = local_ ? t->localEulerAngles() : t->eulerAngles();
        const Vector3 goal = relative ? current + endArg_ : endArg_;
        delta_ = goal - current;
        if (shortest_) {
            // From 350 to 10 degrees the plain difference is -340, while the short way is +20.
            // This also applies to relative angles: in Fast mode, adding 270 turns by -90.
            for (int i = 0; i < 3; ++i) delta_[i] = math::DeltaAngle(current[i], goal[i]);
        }
        start_ = current;
        if (from) {
            // start_ must be set before delta_ is negated. The tween then begins at the far angles
            // and runs back to the current ones, over the same way round that was chosen above.
            start_ = current + delta_;
            delta_ = -delta_;
        }
    }

    void Move(float eased, int increments) {
        Transform* t = &Moved();
        // Angles are blended first and turned into a quaternion last, which is what lets a delta
        // of 720 spin twice. Increments add whole deltas: with a delta of 90, eased 0.5 and 1
        // increment, the angle is 135 past the start.
        WriteRotation(*t, local_, math::EulerToQuat(start_ + delta_ * (eased + static_cast<float>(increments))));
    }

private:
    bool local_;
    bool shortest_;
    Vector3 endArg_;
    Vector3 start_{0.0f}, delta_{0.0f};
};

// Adds rotation about the world axes (applied after) or the object's own axes (before).
class AxisAddPlugin final : public TransformPlugin<AxisAddPlugin> {
public:
    AxisAddPlugin(Transform* t, bool local, const Vector3& amount, bool ownAxes)
        : TransformPlugin(t), local_(local), ownAxes_(ownAxes), amount_(amount) {}

    // The relative flag is ignored, since the amount is by nature added to the current rotation.
    // With from, the tween starts with the amount already applied and runs with its sign turned:
    // for 90 degrees about y it starts 90 ahead and turns back.
    void Setup(detail::TweenState&, bool, bool from) override {
        const Transform* t = Live();
        if (!t) return;
        start_ = ReadRotation(*t, local_);
        if (from) {
            start_ = Combine(start_, amount_);
            amount_ = -amount_;
        }
    }

    void Move(float eased, int increments) {
        Transform* t = &Moved();
        WriteRotation(*t, local_, Combine(start_, amount_ * (eased + static_cast<float>(increments))));
    }

private:
    // In a product the right-hand quaternion acts first, so q * r turns about the object's own
    // axes and r * q about the axes of the space q is measured in. For a local rotation that space
    // is the parent's, so WorldAxisAdd then turns about the parent's axes.
    Quaternion Combine(const Quaternion& q, const Vector3& euler) const {
        const Quaternion r = math::EulerToQuat(euler);
        return ownAxes_ ? q * r : r * q;
    }
    bool local_;
    bool ownAxes_;
    Vector3 amount_;
    Quaternion start_{1, 0, 0, 0};
};

// Turns straight from one rotation to another by slerp, without going through Euler angles, so it
// takes the short arc and cannot make full spins.
class QuaternionPlugin final : public TransformPlugin<QuaternionPlugin> {
public:
    // Slerp and the products below need unit length. Normalizing relies on the callers having
    // rejected a near-zero quaternion through Invalid.
    QuaternionPlugin(Transform* t, bool local, const Quaternion& end)
        : TransformPlugin(t), local_(local), endArg_(glm::normalize(end)) {}

    void Setup(detail::TweenState&, bool relative, bool from) override {
        const Transform* t = Live();
        if (!t) return;
        const Quaternion current = ReadRotation(*t, local_);
        // A relative end is multiplied on the right, so it is a turn about the object's own axes
        // at the start of the tween.
        const Quaternion goal = relative ? current * endArg_ : endArg_;
        start_ = from ? goal : current;
        end_ = from ? current : goal;
    }

    void Move(float eased, int increments) {
        Transform* t = &Moved();
        // The exact ends bypass slerp, so the stored rotations are written without rounding.
        Quaternion q = eased == 1.0f ? end_ : eased == 0.0f ? start_ : glm::slerp(start_, end_, eased);
        if (increments > 0) {
            // step is the rotation that carries start_ to end_. Applied once to start_ it gives
            // end_, so each further cycle begins where the one before it ended. The loop costs one
            // product per increment.
            const Quaternion step = end_ * glm::inverse(start_);
            for (int i = 0; i < increments; ++i) q = step * q;
        }
        WriteRotation(*t, local_, q);
    }

private:
    bool local_;
    Quaternion endArg_;
    Quaternion start_{1, 0, 0, 0}, end_{1, 0, 0, 0};
};

enum class PathKind { Shake, Punch };
enum class PathChannel { Position, Rotation, Scale };

// The shake and punch functions at the end fill this by position, so a change in the order of the
// fields must be made there too.
struct PathSettings {
    PathKind kind;
    PathChannel channel;
    Vector3 strength;  // shake strength per axis, or the punch
    // Used only to work out how many points the path gets; the tween's own length is passed to
    // Create separately.
    float duration;
    // Path segments per second, at least 1 once PathTween has checked it.
    int vibrato;
    float randomness;  // shakes
    float elasticity;  // punches
    bool snapping;
    bool fadeOut;
};

// Uniform over the sphere: slices of equal height have equal area, so a uniform z with a uniform
// angle favours no direction. Three uniform angles or coordinates would crowd some parts. The max
// keeps a rounding error from putting a negative number under the root.
Vector3 RandomUnit(Rng& rng) {
    const float z = rng.Range(-1.0f, 1.0f);
    const float phi = rng.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Offsets from the start through which the target moves: the first and the last are zero.
std::vector<Vector3> BuildPath(const PathSettings& s) {
    // A vibrato of 10 over 0.5 seconds gives 5 segments and 6 points. At least 2 segments are
    // needed, since both end points are zero and a single segment would not move at all.
    const int segments = std::max(2, static_cast<int>(std::lround(static_cast<float>(s.vibrato) * s.duration)));
    std::vector<Vector3> points(static_cast<std::size_t>(segments) + 1, Vector3(0.0f));
    if (s.kind == PathKind::Punch) {
        const float elasticity = std::clamp(s.elasticity, 0.0f, 1.0f);
        for (int i = 1; i < segments; ++i) {
            // The swing shrinks evenly and changes side at every point. With 5 segments and
            // elasticity 0.5, the factors are 1, -0.375, 0.5 and -0.125 between the two zeros.
            // Elasticity 0 makes the even points zero, so the target never passes its start to the
            // other side.
            const float amplitude = 1.0f - static_cast<float>(i - 1) / static_cast<float>(segments - 1);
            points[static_cast<std::size_t>(i)] = s.strength * (i % 2 == 1 ? amplitude : -amplitude * elasticity);
        }
        return points;
    }

    Rng& rng = Random::Get();
    const float randomness = std::clamp(s.randomness, 0.0f, 180.0f);
    int axes[3];
    int axisCount = 0;
    for (int i = 0; i < 3; ++i) {
        // Only axes with some strength count; how many there are decides how the directions below
        // are drawn. A strength of (1, 1, 0) shakes in a plane.
        if (s.strength[i] != 0.0f) axes[axisCount++] = i;
    }
    // With no strength at all, the path stays zero at every point and no random numbers are drawn.
    if (axisCount == 0) return points;

    Vector3 dir(0.0f);
    float angle = rng.Range(0.0f, 360.0f);
    for (int i = 1; i < segments; ++i) {
        // Falls evenly towards the last point: with 5 segments the four shakes get 0.8, 0.6, 0.4
        // and 0.2.
        const float decay = s.fadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments) : 1.0f;
        // The first shake has no previous direction to turn from. Randomness plays no part with a
        // single axis, where the side alone alternates.
        const float turn = i == 1 ? 0.0f : rng.Range(-randomness, randomness);
        if (axisCount == 1) {
            // One axis: swing to the other side each time.
            dir = Vector3(0.0f);
            dir[axes[0]] = i % 2 == 1 ? 1.0f : -1.0f;
        } else if (axisCount == 2) {
            // A plane: each shake turns back from the previous one, give or take randomness.
            if (i > 1) angle += 180.0f + turn;
            // With a randomness of 90, each direction lies 90 to 270 degrees on from the one
            // before; with 0 it is exactly opposite.
            dir = Vector3(0.0f);
            dir[axes[0]] = std::cos(angle * math::kDeg2Rad);
            dir[axes[1]] = std::sin(angle * math::kDeg2Rad);
        } else if (i == 1) {
            dir = RandomUnit(rng);
        } else {
            // The cross product gives a random axis at right angles to dir, so turning about it by
            // some degrees moves the direction by just as many.
            Vector3 axis = glm::cross(dir, RandomUnit(rng));
            // A random vector almost parallel to dir gives a cross product too short to normalize.
            // The replacement is the x axis, or the y axis when dir itself lies close to x, so it
            // is never parallel to dir.
            if (glm::length(axis) < 1e-4f)
                axis = glm::cross(dir, std::abs(dir.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0));
            // Turns back from the previous shake, then strays by at most randomness degrees.
            dir = glm::angleAxis(turn * math::kDeg2Rad, glm::normalize(axis)) * -dir;
        }
        // The product is taken per axis, so uneven strengths stretch the shake: (2, 1, 0) makes an
        // ellipse twice as wide as it is high.
        points[static_cast<std::size_t>(i)] = dir * s.strength * decay;
    }
    return points;
}

class PathPlugin final : public TransformPlugin<PathPlugin> {
public:
    PathPlugin(Transform* t, const PathSettings& settings) : TransformPlugin(t), settings_(settings) {}

    // Relative and from are ignored, because the path is made of offsets that leave the start and
    // come back to it. The random points are drawn here and Move only reads them, so cycles that
    // follow without a new Setup repeat the same shake.
    void Setup(detail::TweenState&, bool, bool) override {
        const Transform* t = Live();
        if (!t) return;
        startVector_ = settings_.channel == PathChannel::Scale ? t->localScale() : t->localPosition();
        startRotation_ = t->localRotation();
        points_ = BuildPath(settings_);
    }

    void Move(float eased, int) {
        Transform* t = &Moved();
        // The path is empty until Setup has built it, and size() - 2 below would wrap around.
        if (points_.size() < 2) return;
        // The clamp keeps eases that leave 0 to 1 on the path. With 6 points, eased 0.5 gives x =
        // 2.5, halfway between points 2 and 3.
        const float x = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(points_.size() - 1);
        // At eased 1, x is the last index; stopping one short keeps i + 1 inside the vector, and
        // the fraction becomes 1, which still lands on the last point.
        const std::size_t i = std::min(static_cast<std::size_t>(x), points_.size() - 2);
        const Vector3 offset = points_[i] + (points_[i + 1] - points_[i]) * (x - static_cast<float>(i));
        switch (settings_.channel) {
            case PathChannel::Position: {
                Vector3 p = startVector_ + offset;
                if (settings_.snapping) p = glm::round(p);
                t->SetLocalPosition(p);
                break;
            }
            // The offset is read as Euler angles and multiplied on the right, so the target rocks
            // about its own axes as they were at the start.
            case PathChannel::Rotation: t->SetLocalRotation(startRotation_ * math::EulerToQuat(offset)); break;
            case PathChannel::Scale: t->SetLocalScale(startVector_ + offset); break;
        }
    }

private:
    PathSettings settings_;
    Vector3 startVector_{0.0f};
    Quaternion startRotation_{1, 0, 0, 0};
    std::vector<Vector3> points_;
};

// Works on a copy of the settings, so that corrected values reach the plugin while the caller's
// stay as they were.
Tween PathTween(Transform* t, const PathSettings& s, const char* what) {
    if (Missing(t, what) || Invalid(s.strength, what)) return {};
    PathSettings settings = s;
    if (settings.vibrato < 1) {
        Log::Warning("{}: vibrato {} is too low; using 1", what, settings.vibrato);
        settings.vibrato = 1;
    }
    // The duration goes into the number of points, and rounding a NaN or infinity to an integer
    // has no defined result. Zero gives the shortest path, 2 segments. Create is still given the
    // duration as the caller passed it.
    if (!std::isfinite(settings.duration) || settings.duration < 0) settings.duration = 0;
    return TweenManager::Current().Create<PathPlugin>(s.duration, t, t, settings);
}

// A single strength for position or scale acts on x and y only, which sends BuildPath down its
// two-axis branch.
Vector3 PlanarStrength(float s) { return {s, s, 0.0f}; }

}  // namespace

Tween TweenMove(Transform* t, const Vector3& end, float d, bool snap) {
    return VectorTween<Channel::World>(t, end, d, snap, "TweenMove");
}
Tween TweenMoveX(Transform* t, float end, float d, bool snap) {
    return AxisTween<Channel::World, 0>(t, end, d, snap, "TweenMoveX");
}
Tween TweenMoveY(Transform* t, float end, float d, bool snap) {
    return AxisTween<Channel::World, 1>(t, end, d, snap, "TweenMoveY");
}
Tween TweenMoveZ(Transform* t, float end, float d, bool snap) {
    return AxisTween<Channel::World, 2>(t, end, d, snap, "TweenMoveZ");
}
Tween TweenLocalMove(Transform* t, const Vector3& end, float d, bool snap) {
    return VectorTween<Channel::Local>(t, end, d, snap, "TweenLocalMove");
}
Tween TweenLocalMoveX(Transform* t, float end, float d, bool snap) {
    return AxisTween<Channel::Local, 0>(t, end, d, snap, "TweenLocalMoveX");
}
Tween TweenLocalMoveY(Transform* t, float end, float d, bool snap) {
    return AxisTween<Channel::Local, 1>(t, end, d, snap, "TweenLocalMoveY");
}
Tween TweenLocalMoveZ(Transform* t, float end, float d, bool snap) {
    return AxisTween<Channel::Local, 2>(t, end, d, snap, "TweenLocalMoveZ");
}

// The power is widened to a vector just to reuse the finite check. The checks stop at the first
// failure, so one bad call logs one warning.
static Tween JumpTween(Transform* t, bool local, const Vector3& end, float power, int jumps, float d, bool snap,
                       const char* what) {
    if (Missing(t, what) || Invalid(end, what) || Invalid(Vector3(power), what)) return {};
    if (jumps < 1) {
        Log::Warning("{}: {} jumps is not valid; using 1", what, jumps);
        jumps = 1;
    }
    return TweenManager::Current().Create<JumpPlugin>(d, t, t, local, end, power, jumps, snap);
}

Tween TweenJump(Transform* t, const Vector3& end, float power, int jumps, float d, bool snap) {
    return JumpTween(t, false, end, power, jumps, d, snap, "TweenJump");
}
Tween TweenLocalJump(Transform* t, const Vector3& end, float power, int jumps, float d, bool snap) {
    return JumpTween(t, true, end, power, jumps, d, snap, "TweenLocalJump");
}

Tween TweenScale(Transform* t, const Vector3& end, float d) {
    return VectorTween<Channel::Scale>(t, end, d, false, "TweenScale");
}
Tween TweenScale(Transform* t, float end, float d) {
    // One number scales all three axes alike.
    return VectorTween<Channel::Scale>(t, Vector3(end), d, false, "TweenScale");
}
Tween TweenScaleX(Transform* t, float end, float d) {
    return AxisTween<Channel::Scale, 0>(t, end, d, false, "TweenScaleX");
}
Tween TweenScaleY(Transform* t, float end, float d) {
    return AxisTween<Channel::Scale, 1>(t, end, d, false, "TweenScaleY");
}
Tween TweenScaleZ(Transform* t, float end, float d) {
    return AxisTween<Channel::Scale, 2>(t, end, d, false, "TweenScaleZ");
}

static Tween RotateTween(Transform* t, bool local, const Vector3& end, float d, RotateMode mode, const char* what) {
    if (Missing(t, what) || Invalid(end, what)) return {};
    TweenManager& m = TweenManager::Current();
    switch (mode) {
        // The last argument differs in meaning by plugin: for EulerPlugin it selects the short
        // way, for AxisAddPlugin the object's own axes.
        case RotateMode::Fast: return m.Create<EulerPlugin>(d, t, t, local, end, true);
        case RotateMode::FastBeyond360: return m.Create<EulerPlugin>(d, t, t, local, end, false);
        case RotateMode::WorldAxisAdd: return m.Create<AxisAddPlugin>(d, t, t, local, end, false);
        case RotateMode::LocalAxisAdd: return m.Create<AxisAddPlugin>(d, t, t, local, end, true);
    }
    // Reached only when mode holds a number that is not an enumerator, such as one made by a cast;
    // the tween is still created.
    Log::Warning("{}: {} is not a rotate mode; using Fast", what, static_cast<int>(mode));
    return m.Create<EulerPlugin>(d, t, t, local, end, true);
}

Tween TweenRotate(Transform* t, const Vector3& end, float d, RotateMode mode) {
    return RotateTween(t, false, end, d, mode, "TweenRotate");
}
Tween TweenLocalRotate(Transform* t, const Vector3& end, float d, RotateMode mode) {
    return RotateTween(t, true, end, d, mode, "TweenLocalRotate");
}

Tween TweenRotateQuaternion(Transform* t, const Quaternion& end, float d) {
    // This check has to run before the plugin is made, as its constructor normalizes end.
    if (Missing(t, "TweenRotateQuaternion") || Invalid(end, "TweenRotateQuaternion")) return {};
    return TweenManager::Current().Create<QuaternionPlugin>(d, t, t, false, end);
}
Tween TweenLocalRotateQuaternion(Transform* t, const Quaternion& end, float d) {
    if (Missing(t, "TweenLocalRotateQuaternion") || Invalid(end, "TweenLocalRotateQuaternion")) return {};
    return TweenManager::Current().Create<QuaternionPlugin>(d, t, t, true, end);
}

Tween TweenShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool snap,
                         bool fadeOut) {
    return TweenShakePosition(t, d, PlanarStrength(strength), vibrato, randomness, snap, fadeOut);
}
Tween TweenShakePosition(Transform* t, float d, const Vector3& strength, int vibrato, float randomness, bool snap,
                         bool fadeOut) {
    return PathTween(t, {PathKind::Shake, PathChannel::Position, strength, d, vibrato, randomness, 0, snap, fadeOut},
                     "TweenShakePosition");
}
Tween TweenShakeRotation(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    // Unlike position and scale, one strength here shakes all three axes, so directions are drawn
    // from the whole sphere.
    return TweenShakeRotation(t, d, Vector3(strength), vibrato, randomness, fadeOut);
}
Tween TweenShakeRotation(Transform* t, float d, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    return PathTween(t, {PathKind::Shake, PathChannel::Rotation, strength, d, vibrato, randomness, 0, false, fadeOut},
                     "TweenShakeRotation");
}
Tween TweenShakeScale(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return TweenShakeScale(t, d, PlanarStrength(strength), vibrato, randomness, fadeOut);
}
Tween TweenShakeScale(Transform* t, float d, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    return PathTween(t, {PathKind::Shake, PathChannel::Scale, strength, d, vibrato, randomness, 0, false, fadeOut},
                     "TweenShakeScale");
}

Tween TweenPunchPosition(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity, bool snap) {
    // The 0 for randomness and the true for fadeOut are only there to fill the struct: BuildPath
    // does not read either for a punch, which always dies away.
    return PathTween(t, {PathKind::Punch, PathChannel::Position, punch, d, vibrato, 0, elasticity, snap, true},
                     "TweenPunchPosition");
}
Tween TweenPunchRotation(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity) {
    // The punch is in degrees about each axis, as Move turns the offsets into a rotation through
    // Euler angles.
    return PathTween(t, {PathKind::Punch, PathChannel::Rotation, punch, d, vibrato, 0, elasticity, false, true},
                     "TweenPunchRotation");
}
Tween TweenPunchScale(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity) {
    return PathTween(t, {PathKind::Punch, PathChannel::Scale, punch, d, vibrato, 0, elasticity, false, true},
                     "TweenPunchScale");
}

}  // namespace eng
