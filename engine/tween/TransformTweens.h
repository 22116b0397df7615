#pragma once

#include "engine/core/Math.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Tween.h"

namespace eng {

class Transform;

// Tweens of a Transform. Each targets the transform (DOTween::Kill(transform) stops it) and
// dies quietly if the transform is destroyed. A missing target logs a warning and gives an
// inactive handle. snapping rounds the animated values to whole units.

// World and local position.
Tween DOMove(Transform* target, const Vector3& endValue, float duration, bool snapping = false);
Tween DOMoveX(Transform* target, float endValue, float duration, bool snapping = false);
Tween DOMoveY(Transform* target, float endValue, float duration, bool snapping = false);
Tween DOMoveZ(Transform* target, float endValue, float duration, bool snapping = false);
Tween DOLocalMove(Transform* target, const Vector3& endValue, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* target, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* target, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* target, float endValue, float duration, bool snapping = false);

// Moves to endValue in numJumps hops of jumpPower height (world or local y), landing exactly
// on endValue.
Tween DOJump(Transform* target, const Vector3& endValue, float jumpPower, int numJumps, float duration,
             bool snapping = false);
Tween DOLocalJump(Transform* target, const Vector3& endValue, float jumpPower, int numJumps, float duration,
                  bool snapping = false);

// Local scale.
Tween DOScale(Transform* target, const Vector3& endValue, float duration);
Tween DOScale(Transform* target, float endValue, float duration);
Tween DOScaleX(Transform* target, float endValue, float duration);
Tween DOScaleY(Transform* target, float endValue, float duration);
Tween DOScaleZ(Transform* target, float endValue, float duration);

// Rotation to Euler angles in degrees (see RotateMode); world or local.
Tween DORotate(Transform* target, const Vector3& endValue, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* target, const Vector3& endValue, float duration, RotateMode mode = RotateMode::Fast);
// Rotation to a quaternion, the shortest way.
Tween DORotateQuaternion(Transform* target, const Quaternion& endValue, float duration);
Tween DOLocalRotateQuaternion(Transform* target, const Quaternion& endValue, float duration);

// Shakes of local position, rotation (degrees) or scale. The path is drawn from eng::Random
// when the shake starts, so a seeded game replays it; it ends exactly where it started.
//   vibrato: shakes per second. randomness: 0-180, how far each shake turns from the opposite
//   of the previous one. fadeOut: the strength falls to 0 over the duration.
// A float strength shakes position and scale in x and y only (the screen plane) and rotation
// on every axis; a Vector3 strength gives each axis its own (0 leaves an axis alone).
Tween DOShakePosition(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* target, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakeRotation(Transform* target, float duration, float strength = 90.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeRotation(Transform* target, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform* target, float duration, const Vector3& strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);

// Punches: out by `punch` and springing back to the start with vibrato swings a second.
// elasticity 0-1: how far past the start each swing back goes.
Tween DOPunchPosition(Transform* target, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f, bool snapping = false);
Tween DOPunchRotation(Transform* target, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
Tween DOPunchScale(Transform* target, const Vector3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);

}  // namespace eng
