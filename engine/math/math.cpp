/*
 * Implements the vector, angle, quaternion and interpolation helpers on top of glm. Inputs are in
 * degrees and turned into radians only around the glm and standard library calls. Degenerate input
 * gets a defined result instead of NaN: near-zero vectors normalize to zero, and LookRotation and
 * Angle build on that or on tests of their own.
 */
#include "engine/math/math.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

namespace engine::math {
namespace {

// Compared with squared lengths, so a vector up to about 1e-10 long counts as zero.
constexpr float kZeroLength2 = 1e-20f;

}  // namespace

bool Approximately(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return glm::dot(d, d) < kVectorEqualityTolerance;
}

bool Approximately(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    return glm::dot(d, d) < kVectorEqualityTolerance;
}

Vector3 Normalize(Vector3 v) {
    const float len2 = glm::dot(v, v);
    return len2 > kZeroLength2 ? v / std::sqrt(len2) : Vector3(0);
}

Vector2 Normalize(Vector2 v) {
    const float len2 = glm::dot(v, v);
    return len2 > kZeroLength2 ? v / std::sqrt(len2) : Vector2(0);
}

float Angle(Vector3 a, Vector3 b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then give
    // NaN.
    const float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

Quaternion Identity() {
    return Quaternion(1, 0, 0, 0);
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    return glm::angleAxis(glm::radians(degrees), Normalize(axis));
}

Quaternion Euler(Vector3 d) {
    // z first, then x, then y, about the fixed axes.
    return AngleAxis(d.y, Up) * AngleAxis(d.x, Right) * AngleAxis(d.z, Forward);
}

float WrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    // fmod keeps the sign: -90 becomes 270 here. A tiny negative such as -1e-6 rounds to exactly
    // 360 when 360 is added, which the return turns into 0 to keep the range half open.
    if (w < 0) w += 360.0f;
    return w >= 360.0f ? 0.0f : w;
}

Vector3 EulerAngles(Quaternion q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // r(row, col) of R = Ry * Rx * Rz; glm stores columns.
    auto r = [&m](int row, int col) { return m[col][row]; };
    // In this order of rotations the element at row 1, column 2 is -sin(x). The clamp keeps asin
    // defined when rounding takes it past 1.
    const float sx = std::clamp(-r(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        y = std::atan2(-r(2, 0), r(0, 0));
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = Normalize(forward);
    if (f == Vector3(0)) return Identity();
    Vector3 r = Normalize(glm::cross(up, f));
    if (r == Vector3(0)) {
        // Forward is parallel to up: any perpendicular will do for the right axis.
        r = Normalize(glm::cross(std::abs(f.y) < 0.9f ? Up : Forward, f));
    }
    const Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the absolute value measures the shorter way round.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Also keeps the division below away from zero. With 90 degrees to go and a limit of 30, t is
    // 1/3.
    if (angle < 1e-4f) return to;
    const float t = std::min(1.0f, maxDegrees / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    // Clamping t pins the result to the ends: Lerp(2, 6, 1.5) is 6.
    return a + (b - a) * Clamp01(t);
}
Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d = target - current;
    const float dist = std::sqrt(glm::dot(d, d));
    if (dist <= maxDelta || dist < 1e-12f) return target;
    return current + d / dist * maxDelta;
}

}  // namespace engine::math
