#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// The one seeded generator every random draw of a run comes from (PCG32,
/// our own so results do not depend on the standard library's distributions).
class Random {
public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t seed() { return seedValue; }
    /// [0, 1] inclusive.
    static float value();
    /// [min, max] inclusive; the bounds may come in either order.
    static float Range(float min, float max);
    /// [min, max) — max excluded; returns min when max <= min.
    static int Range(int min, int max);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static std::uint32_t NextUInt();

private:
    static inline std::uint64_t state = 0, seedValue = 1;
    static inline bool seeded = false;
};

} // namespace engine
