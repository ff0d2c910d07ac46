#pragma once

// Vector, rotation and colour types and the conventions every layer shares:
// left-handed, +x right, +y up, +z away from the viewer; Euler angles in degrees applied z, then x,
// then y about the fixed axes; angles read back lie in [0, 360).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

inline constexpr float kVectorEqualityTolerance = 1e-10f;  // on the squared distance

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// An axis-aligned rectangle: position is its lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

namespace math {

inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Right{1, 0, 0};

// Equal when the squared distance is below kVectorEqualityTolerance.
bool Approximately(Vector3 a, Vector3 b);
bool Approximately(Vector2 a, Vector2 b);

// Unit vector, or zero for a (near-)zero vector.
Vector3 Normalize(Vector3 v);
Vector2 Normalize(Vector2 v);

// Unsigned angle in degrees, 0 when either vector is zero.
float Angle(Vector3 a, Vector3 b);

Quaternion Identity();
Quaternion AngleAxis(float degrees, Vector3 axis);
Quaternion Euler(Vector3 degrees);
// Euler angles in [0, 360) that rebuild the rotation with Euler().
Vector3 EulerAngles(Quaternion q);
// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be;
// identity for a zero forward.
Quaternion LookRotation(Vector3 forward, Vector3 up = Up);
// Turns `from` towards `to` by at most maxDegrees.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
// Angle in degrees between two rotations.
float Angle(Quaternion a, Quaternion b);

float Clamp01(float v);
float Lerp(float a, float b, float t);
Vector3 Lerp(Vector3 a, Vector3 b, float t);
Color Lerp(Color a, Color b, float t);  // every channel, alpha too
// Moves `current` towards `target` by at most maxDelta.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

}  // namespace math
}  // namespace engine
