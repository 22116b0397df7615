#pragma once

#include "engine/core/Math.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Tween.h"

namespace eng {

class Transform;

// Tweens of a Transform. Each targets the transform (Tweening::Kill(transform) stops it) and
// dies quietly if the transform is destroyed. A missing target logs a warning and gives an
// inactive handle. snapping rounds the animated values to whole units.

// World and local position.
Tween TweenMove(Transform* target, const Vector3& endValue, float duration, bool snapping = false);
Tween TweenMoveX(Transform* target, float endValue, float duration, bool snapping = false);
Tween TweenMoveY(Transform* target, float endValue, float duration, bool snapping = false);
Tween TweenMoveZ(Transform* target, float endValue, float duration, bool snapping = false);
Tween TweenLocalMove(Transform* target, const Vector3& endValue, float duration, bool snapping = false);
Tween TweenLocalMoveX(Transform* target, float endValue, float duration, bool snapping = false);
Tween TweenLocalMoveY(Transform* target, float endValue, float duration, bool snapping = false);
Tween TweenLocalMoveZ(Transform* target, float endValue, float duration, bool snapping = false);

// Moves to endValue in numJumps hops of jumpPower height (world or local y), landing exactly
// on endValue.
Tween TweenJump(Transform* target, const Vector3& endValue, float jumpPower, int numJumps, float duration,
                bool snapping = false);
Tween TweenLocalJump(Transform* target, const Vector3& endValue, float jumpPower, int numJumps, float duration,
                     bool snapping = false);

// Local scale.
Tween TweenScale(Transform* target, const Vector3& endValue, float duration);
Tween TweenScale(Transform* target, float endValue, float duration);
Tween TweenScaleX(Transform* target, float endValue, float duration);
Tween TweenScaleY(Transform* target, float endValue, float duration);
Tween TweenScaleZ(Transform* target, float endValue, float duration);

// Rotation to Euler angles in degrees (see RotateMode); world or local.
Tween TweenRotate(Transform* target, const Vector3& endValue, float duration, RotateMode mode = RotateMode::Fast);
Tween TweenLocalRotate(Transform* target, const Vector3& endValue, float duration, RotateMode mode = RotateMode::Fast);
// Rotation to a quaternion, the shortest way.
Tween TweenRotateQuaternion(Transform* target, const Quaternion& endValue, float duration);
Tween TweenLocalRotateQuaternion(Transform* target, const Quaternion& endValue, float duration);

// Shakes of local position, rotation (degrees) or scale. The path is drawn from eng::Random
// when the shake starts, so a seeded game replays it; it ends exactly where it started.
//   vibrato: shakes per second. randomness: 0-180, how far each shake turns from the opposite
//   of the previous one. fadeOut: the strength falls to 0 over the duration.
// A float strength shakes position and scale in x and y only (the screen plane) and rotation
// on every axis; a Vector3 strength gives each axis its own (0 leaves an axis alone).
Tween TweenShakePosition(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                         float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween TweenShakePosition(Transform* target, float duration, const Vector3& strength, int vibrato = 10,
                         float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween TweenShakeRotation(Transform* target, float duration, float strength = 90.0f, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
Tween TweenShakeRotation(Transform* target, float duration, const Vector3& strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
Tween TweenShakeScale(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween TweenShakeScale(Transform* target, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

// Punches: out by `punch` and springing back to the start with vibrato swings a second.
// elasticity 0-1: how far past the start each swing back goes.
Tween TweenPunchPosition(Transform* target, const Vector3& punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f, bool snapping = false);
Tween TweenPunchRotation(Transform* target, const Vector3& punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
Tween TweenPunchScale(Transform* target, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);

}  // namespace eng
