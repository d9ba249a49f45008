/*
 * Implements colour parsing, angle and smoothing helpers, and vector and quaternion operations on
 * glm. Public angles are in degrees and are converted to radians only around the trigonometric
 * calls. Degenerate input, such as a near-zero vector, gets a defined fallback instead of a
 * division by zero, and the rotation builders rely on Vec::Normalized returning exact zero to
 * detect it.
 */
#include "platform/engine/Math.h"

#include <cstdio>
#include <cstring>

namespace engine {

bool Color::FromHex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 255, so the six-digit form is opaque: "#FF8000" gives 255, 128, 0, 255.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
    return true;
}

// Takes the shorter way round, within (-180, 180]: from 350 to 10, fmod leaves -340 and adding 360
// gives 20; from 10 to 350, 340 becomes -20.
float Mathf::DeltaAngle(float current, float target) {
    float delta = std::fmod(target - current, 360.0f);
    if (delta < 0) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of exp(-x), the decay of a critically damped spring over this step.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance to the target limits the speed; the working target moves closer to
    // match, and `original` keeps the real one for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step reached or passed the real target from either side; the value then snaps
    // to it and the velocity becomes zero.
    if ((original - current > 0.0f) == (output > original)) {
        output = original;
        velocity = deltaTime > 0 ? (output - original) / deltaTime : 0.0f;
    }
    return output;
}

Vector3 Vec::Normalized(const Vector3& v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : Vector3(0);
}
Vector3 Vec::ProjectOnPlane(const Vector3& v, const Vector3& n) {
    float sq = glm::dot(n, n);
    if (sq < 1e-12f) return v;
    // Dividing by the squared length lets the normal be of any length.
    return v - n * (glm::dot(v, n) / sq);
}
Vector3 Vec::MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float dist = glm::length(d);
    // Returning the target itself avoids overshoot, and the zero test protects the division below
    // even when maxDistance is negative.
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + d / dist * maxDistance;
}
Vector3 Vec::Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}
Vector3 Vec::ClampMagnitude(const Vector3& v, float maxLength) {
    float m = glm::length(v);
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}
float Vec::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    float dot = Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}
float Vec::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float angle = Angle(from, to);
    // Turning from forward to right about up is positive: their cross product is up, giving +90.
    // Parallel vectors have a zero cross product and count as positive.
    float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
    return angle * sign;
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec::Normalized(axis);
    if (n == Vector3(0)) return identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Quat::Euler(float x, float y, float z) {
    return AngleAxis(y, Vec::up) * AngleAxis(x, Vec::right) * AngleAxis(z, Vec::forward);
}

Vector3 Quat::EulerAngles(const Quaternion& q) {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    float sx = -m[2][1];
    // This element is the sine of x; rounding may carry it outside the range asin accepts.
    sx = Mathf::Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told
        // apart, so z is fixed at zero and y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.0f);
        if (r < 0) r += 360.0f;
        // A tiny negative angle such as -0.0001 would otherwise read as almost 360 instead of 0.
        if (r >= 359.9995f) r = 0.0f;
        return r;
    };
    return {wrap(x * Mathf::Rad2Deg), wrap(y * Mathf::Rad2Deg), wrap(z * Mathf::Rad2Deg)};
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec::Normalized(forward);
    if (f == Vector3(0)) return identity();
    Vector3 r = glm::cross(up, f);
    // When `up` is parallel to forward or zero, the cross product vanishes. World up replaces it
    // unless forward is itself nearly vertical, in which case world right does.
    if (glm::dot(r, r) < 1e-10f) r = glm::cross(std::fabs(f.y) < 0.9f ? Vec::up : Vec::right, f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Mathf::Clamp01(t));
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    // Differences below roughly 0.16 degrees count as zero, which RotateTowards uses to finish
    // exactly on `to`.
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The fraction is the allowed share of the whole angle: 30 of 90 degrees gives one third, and
    // the cap at 1 prevents overshoot.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
