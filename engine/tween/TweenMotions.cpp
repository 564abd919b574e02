// Shakes and paths: the motions that precompute points when they start.
#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/time/Random.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {

constexpr int PathSamplesPerSegment = 16;

// The axes a strength moves, so a shake of (0, 1, 0) stays on y.
Vector3 AxisMask(const Vector3& strength) {
    return {strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f, strength.z != 0.0f ? 1.0f : 0.0f};
}

Vector3 Masked(const Vector3& dir, const Vector3& mask, const Vector3& fallback) {
    Vector3 d = Vector3::Scale(dir, mask).normalized();
    return d == Vector3::zero() ? fallback : d;
}

Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

} // namespace

// Offsets from the start: zero, then one per shake, then zero again, each
// shake roughly opposite the previous one, turned by up to `randomness`
// degrees. With fade-out the k-th of n shakes has (n - k) / n of the strength.
// All draws come from the seeded Random when the shake starts.
void Tween::BuildShake() {
    const int count = std::max(1, static_cast<int>(std::lround(shakeVibrato * duration)));
    const Vector3 mask = AxisMask(shakeStrength);
    const Vector3 anyAxis = mask.normalized() == Vector3::zero() ? Vector3::up() : mask.normalized();
    // A strength in a plane turns about that plane's normal; otherwise any axis.
    int flat = -1;
    if (mask.x + mask.y + mask.z == 2.0f) flat = mask.x == 0.0f ? 0 : (mask.y == 0.0f ? 1 : 2);

    points.clear();
    points.reserve(static_cast<std::size_t>(count) + 2);
    points.push_back(Vector3::zero());
    Vector3 dir = Masked(Random::onUnitSphere(), mask, anyAxis);
    for (int k = 0; k < count; ++k) {
        const float fade = shakeFadeOut ? static_cast<float>(count - k) / static_cast<float>(count) : 1.0f;
        points.push_back(Vector3::Scale(dir, shakeStrength) * fade);
        Vector3 axis;
        if (flat >= 0) {
            axis[flat] = 1.0f;
        } else {
            axis = Vector3::Cross(dir, Random::onUnitSphere()).normalized();
            if (axis == Vector3::zero()) axis = Vector3::Cross(dir, Vector3::right()).normalized();
        }
        const float turn = Random::Range(-shakeRandomness, shakeRandomness);
        dir = Masked(Quaternion::AngleAxis(turn, axis) * -dir, mask, -dir);
    }
    points.push_back(Vector3::zero());
}

Vector3 Tween::ShakeOffset(float fraction) const {
    const int segments = static_cast<int>(points.size()) - 1;
    if (segments <= 0) return Vector3::zero();
    const float x = fraction * static_cast<float>(segments);
    const int i = std::min(static_cast<int>(x), segments - 1);
    return Vector3::LerpUnclamped(points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>(i) + 1],
                                  x - static_cast<float>(i));
}

// `points` holds the start then the given points (made absolute); the table
// of arc lengths lets the tween move at an even speed along the path.
void Tween::BuildPath() {
    const Vector3 start = startValue.AsVector3();
    if (relative)
        for (std::size_t i = 1; i < points.size(); ++i)
            points[i] += start;
    points.front() = start;
    pathLengths.clear();
    pathLengths.push_back(0.0f);
    const int segments = static_cast<int>(points.size()) - 1;
    const int samples = pathType == PathType::Linear ? 1 : PathSamplesPerSegment;
    Vector3 last = start;
    float length = 0.0f;
    for (int s = 0; s < segments; ++s)
        for (int k = 1; k <= samples; ++k) {
            const float u = static_cast<float>(s) + static_cast<float>(k) / static_cast<float>(samples);
            Vector3 p = pathType == PathType::Linear ? points[static_cast<std::size_t>(s) + 1] : PathAt(u);
            length += Vector3::Distance(last, p);
            pathLengths.push_back(length);
            last = p;
        }
}

// Position at `u` segments along the path (2.5: halfway through the third).
Vector3 Tween::PathAt(float u) const {
    const int last = static_cast<int>(points.size()) - 1;
    const int s = std::clamp(static_cast<int>(std::floor(u)), 0, last - 1);
    const float t = u - static_cast<float>(s);
    auto at = [&](int i) { return points[static_cast<std::size_t>(i)]; };
    if (pathType == PathType::Linear) return Vector3::LerpUnclamped(at(s), at(s + 1), t);
    // The ends mirror their neighbours, so the curve leaves and arrives straight.
    const Vector3 p0 = s > 0 ? at(s - 1) : 2.0f * at(0) - at(1);
    const Vector3 p3 = s + 2 <= last ? at(s + 2) : 2.0f * at(last) - at(last - 1);
    return CatmullRom(p0, at(s), at(s + 1), p3, t);
}

Vector3 Tween::PathPoint(float fraction) const {
    if (points.size() < 2) return points.empty() ? Vector3::zero() : points.front();
    if (fraction >= 1.0f) return points.back();
    if (fraction <= 0.0f) return points.front();
    const float total = pathLengths.back();
    if (total <= 0.0f) return points.back();
    const float want = fraction * total;
    const auto it = std::upper_bound(pathLengths.begin(), pathLengths.end(), want);
    const auto j = static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(it - pathLengths.begin(), 1, static_cast<std::ptrdiff_t>(pathLengths.size()) - 1));
    const float a = pathLengths[j - 1], b = pathLengths[j];
    const float within = b > a ? (want - a) / (b - a) : 0.0f;
    const int samples = pathType == PathType::Linear ? 1 : PathSamplesPerSegment;
    return PathAt((static_cast<float>(j - 1) + within) / static_cast<float>(samples));
}

} // namespace engine
