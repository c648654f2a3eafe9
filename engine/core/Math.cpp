/*
 * Implements the longer vector and quaternion routines declared in Math.h. Angles are degrees at
 * the interface and radians inside. Euler builds a rotation from three AngleAxis turns and
 * eulerAngles takes it apart again, so the turn order of the two must change together. The
 * rotation formulas assume unit quaternions; normalized() restores that length and falls back to
 * the identity.
 */
#include "engine/core/Math.h"

namespace engine {

float Vec3::Angle(Vec3 a, Vec3 b) {
    // One square root of the product gives both lengths at once. The clamp below matters because
    // rounding can push the cosine just past 1, where acos returns NaN.
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0;
    return std::acos(std::clamp(Dot(a, b) / d, -1.f, 1.f)) * Mathf::Rad2Deg;
}

// The product applies o first and then this rotation, so (a * b) * v equals a * (b * v).
Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    // Short form of q * v * inverse(q), valid for unit length only. For 90 degrees about up and v
    // = (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0), the last cross product adds (0, 0,
    // -1), and the result is (1, 0, 0).
    Vec3 t = Vec3::Cross(u, v) * 2.f;
    return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return {};
    return {x / m, y / m, z / m, w / m};
}

Quat Quat::AngleAxis(float deg, Vec3 axis) {
    Vec3 n = axis.normalized();
    // A quaternion stores half the angle: 90 degrees about up gives y = w = 0.707.
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // Rotation about z first, then x, then y.
    return AngleAxis(yDeg, Vec3::up()) * AngleAxis(xDeg, Vec3::right()) *
           AngleAxis(zDeg, Vec3::forward());
}

Vec3 Quat::eulerAngles() const {
    // Inverse of Euler() above (y * x * z order).
    Quat q = normalized();
    float sinx = 2.f * (q.w * q.x - q.y * q.z);
    sinx = std::clamp(sinx, -1.f, 1.f);
    float ex = std::asin(sinx);
    float ey, ez;
    // Within about 0.8 degrees of straight up or down, y and z turn about the same axis and can't
    // be told apart. The other branch puts the whole turn into y: Euler(90, 30, 10) reads back as
    // about (90, 20, 0).
    if (std::fabs(sinx) < 0.9999f) {
        ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z));
    } else {
        ey = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z));
        ez = 0;
    }
    // Brings an angle into 0 up to 360, so -30 degrees reads back as 330.
    auto wrap = [](float r) {
        float d = r * Mathf::Rad2Deg;
        while (d < 0) d += 360.f;
        while (d >= 360.f) d -= 360.f;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-12f) return {};
    Vec3 r = Vec3::Cross(up, f).normalized();
    // Looking along up leaves the first cross product zero; with the default up, the world's
    // forward axis supplies the sideways direction instead.
    if (r.sqrMagnitude() < 1e-12f) r = Vec3::Cross(Vec3::forward(), f).normalized();
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch solves first for a component that is large enough to divide by; s is four times
    // that component. Facing (0, 0, -1) has trace -1 and m11 = 1, so the third branch runs with s
    // = 4 and yields y = 1, w = 0.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b takes the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) approaches zero and the division below loses precision,
    // so a normalized straight blend stands in.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::Angle(Quat a, Quat b) {
    // The dot product is the cosine of half the angle between them, hence the doubling. Its
    // absolute value makes q and -q count as equal, which keeps the result within 0 to 180.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.f * std::acos(std::min(d, 1.f)) * Mathf::Rad2Deg;
}

}  // namespace engine
