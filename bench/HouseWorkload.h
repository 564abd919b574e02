/*
 * Computes the layout and motion of the workload from indices and time alone, with no random
 * numbers or stored state, so two runs that ask for the same box or moment get the same answer.
 * StaticWorld, Receivers and RestingBox give the starting layout, while Character and DragTarget
 * are evaluated again each frame. Boxes are described by half extents, and the floor's top lies at
 * y = 0. A run collects its measured frames in a Run, which Print turns into one RESULT line.
 */
#pragma once
// The fixed "house" workload: 6 rooms of static boxes, 20 receivers, N
// resting boxes, one dragged box, five kinematic characters, one ray.
// Shared by the engine run and the plain Bullet run.
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/BenchHarness.h"

namespace house {

constexpr double Pi = 3.14159265358979323846;
constexpr float Gravity = -9.8f;
constexpr int WarmUpFrames = 120;
constexpr int MeasuredFrames = 1800;
constexpr int WorldLayer = 0;
constexpr int ReceiverLayer = 13;
constexpr float BoxHalf = 0.15f;
constexpr float Friction = 0.5f;
constexpr int MaxHits = 5;
constexpr float RayLength = 15.0f;

struct V3 {
    float x, y, z;
};
struct BoxSpec {
    V3 center, half;
};

inline std::vector<BoxSpec> StaticWorld() {
    std::vector<BoxSpec> out;
    for (int i = 0; i < 6; ++i) {
        const float cx = 9.5f * static_cast<float>(i);
        out.push_back({{cx, -0.25f, 0}, {4.75f, 0.25f, 4.0f}});
        out.push_back({{cx, 2.0f, 4.1f}, {4.75f, 2.0f, 0.1f}});
        for (int k = 0; k < 3; ++k) {
            const float h = 1.0f + static_cast<float>(k);
            out.push_back({{cx, h - 0.05f, 3.4f}, {4.5f, 0.05f, 0.6f}});
        }
    }
    return out;
}

inline std::vector<BoxSpec> Receivers() {
    std::vector<BoxSpec> out;
    const V3 half{0.25f, 0.2f, 0.02f};
    for (float x : {-1.6f, -0.8f, 0.0f, 0.8f, 1.6f}) out.push_back({{x, 1.2f, 2.9f}, half});
    for (float x : {-1.7f, -0.85f, 0.85f, 1.7f}) out.push_back({{x, 1.2f, 3.9f}, half});
    for (int j = 9; j < 20; ++j) {
        // Spreads eleven receivers over rooms 1 to 5 and three shelf heights. For j = 19, m is 10,
        // giving room 1, the second shelf and x = 11.5.
        const int m = j - 9, r = 1 + m % 5, k = m % 3;
        const float h = 1.0f + static_cast<float>(k);
        out.push_back({{9.5f * static_cast<float>(r) + (-2.0f + 2.0f * static_cast<float>(m / 5)), h + 0.2f, 2.9f}, half});
    }
    return out;
}

// Deals boxes to the six rooms in turn; of each ten in a room, seven go on the floor and three on
// the shelves. The multipliers 97 and 17 share no factor with 308 and 44, so cells repeat only
// after all are used, from j = 2640 on. Box 6 is in room 0, cell 97, at (-0.6, 0.15, -1.2).
inline V3 RestingBox(int j) {
    const int r = j % 6, q = j / 6, b = q % 10;
    const float cx = 9.5f * static_cast<float>(r);
    if (b <= 6) {
        const int f = 7 * (q / 10) + b, cell = (f * 97) % 308;
        return {cx - 4.2f + 0.4f * static_cast<float>(cell % 22), 0.15f, -2.8f + 0.4f * static_cast<float>(cell / 22)};
    }
    const int k = b - 7, s = q / 10, cell = (s * 17) % 44;
    return {cx - 4.2f + 0.4f * static_cast<float>(cell % 22), (1.0f + static_cast<float>(k)) + 0.15f,
            3.2f + 0.4f * static_cast<float>(cell / 22)};
}

constexpr V3 DragStart{1.5f, 2.0f, 0.0f};
constexpr V3 Camera{0.0f, 5.0f, -9.7f};

inline V3 Character(int c, double t) {
    return {static_cast<float>(9.5 * c + 0.5 * std::sin(Pi * t + c)), 0.85f, -3.5f};
}

// One turn takes two seconds and starts at DragStart, so the first frame has no gap to close.
inline V3 DragTarget(double t) {
    const double theta = Pi * t;
    return {static_cast<float>(1.5 * std::cos(theta)), 2.0f, static_cast<float>(1.5 * std::sin(theta))};
}

/// Bullet's box margin sits inside the box: thin boxes get a thinner one.
inline float BoxMargin(const V3& half) { return std::fmin(0.04f, 0.5f * std::fmin(half.x, std::fmin(half.y, half.z))); }

struct Run {
    bench::Samples frame, work;
    long long hits = 0, hitFrames = 0;
    int awakeFirst = 0, awakeLast = 0;
};

// extra is appended directly, so it must begin with a space.
inline void Print(const char* name, int n, const Run& r, const char* extra = "") {
    const bench::Stats f = r.frame.Stats(), w = r.work.Stats();
    std::printf("RESULT %s %d %.2f %.2f %.2f mean_us=%.2f max_us=%.2f work_median_us=%.2f hits=%lld hit_frames=%lld "
                "awake_first=%d awake_last=%d%s\n",
                name, n, f.median, f.p90, f.p99, f.mean, f.max, w.median, r.hits, r.hitFrames, r.awakeFirst,
                r.awakeLast, extra);
    std::fflush(stdout);
}

} // namespace house
