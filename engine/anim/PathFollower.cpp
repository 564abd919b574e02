/*
 * Moves an object along a polyline by one number, the distance travelled. Update advances that
 * distance, wraps or clamps it to the path length, and Place turns it into a position and, if
 * wanted, a facing. PointAt and DirectionAt both find the current leg by walking the path through
 * ForLegs, subtracting leg lengths as they go.
 */
#include "engine/anim/PathFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"

namespace engine {

void PathFollower::Fields(FieldTable<PathFollower>& t) {
    t.Field("points", &PathFollower::points);
    t.Field("closed", &PathFollower::closed);
    t.Field("speed", &PathFollower::speed);
    t.Field("velocityBias", &PathFollower::velocityBias);
    t.Field("playOnAwake", &PathFollower::playOnAwake);
    t.Field("faceDirection", &PathFollower::faceDirection);
    t.State("isPlaying", &PathFollower::playing);
    t.State("distance", &PathFollower::travelled);
    t.Method("Play", &PathFollower::Play);
    t.Method("Pause", &PathFollower::Pause);
    t.Method("Rewind", &PathFollower::Rewind);
}

float PathFollower::length() const {
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) total += Vector3::Distance(points[i - 1], points[i]);
    // A closing leg needs at least three points; ForLegs applies the same rule, so both agree on
    // the length.
    if (closed && points.size() > 2) total += Vector3::Distance(points.back(), points.front());
    return total;
}

float PathFollower::progress() const {
    const float total = length();
    return total > 0.0f ? std::clamp(travelled / total, 0.0f, 1.0f) : 0.0f;
}

namespace {
/// Leg i runs from point i to the next (the first again for the closing leg).
template <class F>
void ForLegs(const std::vector<Vector3>& points, bool closed, F&& leg) {
    const std::size_t n = points.size();
    const std::size_t legs = closed && n > 2 ? n : (n > 0 ? n - 1 : 0);
    for (std::size_t i = 0; i < legs; ++i)
        if (leg(points[i], points[(i + 1) % n])) return;
}
} // namespace

Vector3 PathFollower::PointAt(float along) const {
    if (points.empty()) return transform()->position();
    // The answer when `along` lies beyond the last leg: a closed path is back at its first point,
    // an open one rests on its last.
    Vector3 out = points.size() > 1 && closed ? points.front() : points.back();
    float left = along;
    ForLegs(points, closed, [&](const Vector3& a, const Vector3& b) {
        const float d = Vector3::Distance(a, b);
        if (left <= d) {
            // Coinciding points make a leg of length 0, which must not be divided by.
            out = d > 0.0f ? Vector3::Lerp(a, b, left / d) : a;
            return true;
        }
        left -= d;
        return false;
    });
    return out;
}

Vector3 PathFollower::DirectionAt(float along) const {
    Vector3 out;
    float left = along;
    ForLegs(points, closed, [&](const Vector3& a, const Vector3& b) {
        const float d = Vector3::Distance(a, b);
        if (d > 0.0f) out = (b - a) / d;
        // Strictly less, so exactly on a corner the direction is already that of the next leg.
        // Past the end the last leg with any length still counts.
        if (left < d) return true;
        left -= d;
        return false;
    });
    return out;
}

void PathFollower::Play() { playing = !points.empty(); }
void PathFollower::Pause() { playing = false; }

void PathFollower::Rewind() {
    playing = false;
    travelled = 0.0f;
    Place();
}

void PathFollower::Awake() {
    if (!points.empty()) Place();
}

void PathFollower::OnEnable() {
    if (playOnAwake) Play();
}

void PathFollower::Place() {
    if (points.empty()) return;
    transform()->SetPosition(PointAt(travelled));
    if (!faceDirection) return;
    const Vector3 dir = DirectionAt(travelled);
    // With no leg of any length there is no direction, and the rotation is left alone.
    if (dir.sqrMagnitude() > 0.0f) transform()->SetRotation(Quaternion::LookRotation(dir));
}

void PathFollower::Update() {
    if (!playing) return;
    const float total = length();
    travelled += speed * velocityBias * Time::deltaTime();
    if (closed && total > 0.0f) {
        // On a lap of 10, 10.3 becomes 0.3. fmod keeps the sign, so running backwards to -0.3
        // needs the lap added to give 9.7.
        travelled = std::fmod(travelled, total);
        if (travelled < 0.0f) travelled += total;
    } else if (travelled >= total) {
        travelled = total;
        playing = false;
    } else if (travelled < 0.0f) {
        travelled = 0.0f;
    }
    Place();
}

} // namespace engine
