/*
 * Creates, converts and blends rotations stored as quaternions. Most of the trigonometry runs in
 * double and is narrowed to float at the end. LookRotation builds an orthonormal basis and
 * converts it, falling back to FromToRotation when the up vector gives no usable right direction;
 * RotateTowards turns an angle limit into a fraction for SlerpUnclamped. The blends take the
 * shorter way round by flipping a sign, since q and -q are the same rotation.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Wraps into [0, 360). fmod keeps the sign of its input, so -90 stays -90 and needs the added turn
// to become 270.
float NormalizeAngle(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0.0) a += 360.0;
    float f = static_cast<float>(a);
    if (f >= 360.0f) f = 0.0f;  // e.g. -1e-9 + 360 rounds up to 360 in float
    return f;
}

// Quaternion from an orthonormal basis given as columns (right, up, forward).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    // m[row][col]: column 0 = r, column 1 = u, column 2 = f.
    double m00 = r.x, m10 = r.y, m20 = r.z;
    double m01 = u.x, m11 = u.y, m21 = u.z;
    double m02 = f.x, m12 = f.y, m22 = f.z;
    // For a rotation the trace is 4 * qw * qw - 1, so a positive trace means qw is large enough to
    // divide by. The other branches pick the largest diagonal entry for the same reason. A half
    // turn about y has diagonal (-1, 1, -1): the third branch gets s = 4, qy = 1 and qw = 0.
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                      static_cast<float>(qw))
        .normalized();
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    // An axis this short has no usable direction, and dividing by its length would blow up.
    if (len < 1e-12) return identity();
    double half = degrees * kDeg2Rad * 0.5;
    // Dividing by the length accepts an axis that is not normalized: 90 degrees about (0, 2, 0)
    // still gives y = w = 0.7071.
    double s = std::sin(half) / len;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
            static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // qy * qx * qz, expanded, in double for accuracy.
    double hx = xDegrees * kDeg2Rad * 0.5, hy = yDegrees * kDeg2Rad * 0.5, hz = zDegrees * kDeg2Rad * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // In this product z turns first, then x, then y. eulerAngles assumes the same order, so the
    // two must change together.
    double qx = cy * sx * cz + sy * cx * sz;
    double qy = sy * cx * cz - cy * sx * sz;
    double qz = cy * cx * sz - sy * sx * cz;
    double qw = cy * cx * cz + sy * sx * sz;
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)};
}

Vector3 Quaternion::eulerAngles() const {
    // Normalizes here in double, so a quaternion that has drifted from unit length still gives
    // correct angles. A zero one yields zero angles.
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n < 1e-20) return Vector3::zero();
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Rotation matrix R = Ry * Rx * Rz:
    //   m12 = -sin(ex); m02 = sin(ey)cos(ex); m22 = cos(ey)cos(ex); m10 = cos(ex)sin(ez); m11 = cos(ex)cos(ez)
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m20 = 2.0 * (qx * qz - qw * qy);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    // The root is never negative, which confines x to [-90, 90] before wrapping. Angles may thus
    // come back in another form: (120, 0, 0) returns as about (60, 180, 180), the same rotation.
    double cosX = std::sqrt(m10 * m10 + m11 * m11);
    double ex, ey, ez;
    if (cosX > 1e-6) {
        ex = std::atan2(-m12, cosX);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: x = +-90; only y -+ z is defined. Put it all into y.
        ex = m12 < 0.0 ? 3.14159265358979323846 / 2.0 : -3.14159265358979323846 / 2.0;
        // With z fixed at 0, the first column of R is (cos y, 0, -sin y). An input of (90, 30, 10)
        // therefore returns as about (90, 20, 0).
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    return {NormalizeAngle(ex * kRad2Deg), NormalizeAngle(ey * kRad2Deg), NormalizeAngle(ez * kRad2Deg)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    float rm = r.magnitude();
    // up is zero or parallel to forward, so there is no right axis to normalize; the shortest turn
    // from +z is used and the roll is left to it.
    if (rm < 1e-6f) return FromToRotation(Vector3::forward(), f);
    r = r / rm;
    // Recomputing up makes the basis orthonormal, so the caller's up need not be perpendicular to
    // forward.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return identity();
    // Near 180 degrees both the cross product and 1 + d approach zero, so the general formula
    // below would normalize mostly rounding noise.
    if (d <= -1.0f + 1e-6f) {
        // Opposite: half turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // The first cross product vanishes when a lies along x; up is then perpendicular to it and
        // works.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(a, b);
    // Gets the half angle without trigonometry. At 90 degrees the cross product has length 1 and 1
    // + d is 1, so normalizing gives 0.7071 for both parts.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    double ax = a.x, ay = a.y, az = a.z, aw = a.w;
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    double d = ax * bx + ay * by + az * bz + aw * bw;
    if (d < 0.0) {  // shortest way
        d = -d;
        bx = -bx; by = -by; bz = -bz; bw = -bw;
    }
    double wa, wb;
    // Here sin(theta) is close to zero and would make the weights unstable; linear weights differ
    // very little over so small an arc.
    if (d > 0.9999) {
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(d < 1.0 ? d : 1.0);
        double st = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / st;
        wb = std::sin(t * theta) / st;
    }
    return Quaternion(static_cast<float>(wa * ax + wb * bx), static_cast<float>(wa * ay + wb * by),
                      static_cast<float>(wa * az + wb * bz), static_cast<float>(wa * aw + wb * bw))
        .normalized();
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // The sign is applied to b's weight, which has the same effect as negating b.
    float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float u = 1.0f - t;
    return Quaternion(u * a.x + t * s * b.x, u * a.y + t * s * b.y, u * a.z + t * s * b.z, u * a.w + t * s * b.w)
        .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing zero by zero below.
    if (angle == 0.0f) return to;
    // With 90 degrees left and a limit of 30, t is 1/3. A limit at or above the remaining angle
    // returns to itself, so repeated calls arrive without overshooting.
    float t = Mathf::Min(1.0f, maxDegreesDelta / angle);
    if (t >= 1.0f) return to;
    return SlerpUnclamped(from, to, t);
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    // Rounding can leave w slightly beyond 1, where acos returns NaN.
    double qw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    double half = std::acos(qw);
    double s = std::sin(half);
    // The angle spans 0 to 360, not the shorter way: w = -0.5 gives 240.
    angle = static_cast<float>(2.0 * half * kRad2Deg);
    // Close to 0 or 360 degrees the vector part vanishes and holds no axis, so a fixed axis with
    // angle 0 is reported.
    if (std::fabs(s) < 1e-6) {
        axis = Vector3::right();
        angle = 0.0f;
        return;
    }
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s))
               .normalized();
}

}  // namespace engine
