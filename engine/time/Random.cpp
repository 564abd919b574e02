/*
 * Draws all its values from one static 64-bit state. NextUInt steps that state and scrambles the
 * old one into 32 bits; value() scales the result to a float, and the ranges and shapes build on
 * these two. The same seed and order of calls therefore repeat the same results.
 */
#include "engine/time/Random.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
constexpr std::uint64_t Multiplier = 6364136223846793005ULL;
constexpr std::uint64_t Increment = 1442695040888963407ULL;
} // namespace

void Random::InitState(std::uint64_t seedIn) {
    seedValue = seedIn;
    // Set before the draws below, or NextUInt would call back into InitState.
    seeded = true;
    state = 0;
    NextUInt();
    state += seedIn;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    if (!seeded) {
        seeded = true;
        InitState(seedValue);
    }
    std::uint64_t old = state;
    state = old * Multiplier + Increment;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // When rot is 0 the mask turns a shift by 32, which is undefined, into 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::value() { return static_cast<float>(NextUInt() / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first so extreme bounds can't overflow; Range(0, 3) takes the draw modulo 3, giving
    // 0 to 2.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}

Vector2 Random::insideUnitCircle() {
    float angle = value() * 2.0f * Mathf::PI;
    // The square root spreads points evenly by area; a plain radius would crowd the centre.
    float r = std::sqrt(value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

Vector3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = value() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Quaternion Random::rotation() {
    return Quaternion::Euler(value() * 360.0f, value() * 360.0f, value() * 360.0f);
}

} // namespace engine
