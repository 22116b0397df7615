#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace math {

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;
constexpr float kEpsilon = 1e-5f;

// Euler angles in degrees, applied z first, then x, then y (the convention of the content).
Quaternion EulerToQuat(const Vector3& degrees);
// Angles in [0, 360).
Vector3 QuatToEuler(const Quaternion& q);

float Repeat(float t, float length);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
bool Approximately(float a, float b);

}  // namespace math
}  // namespace eng
