#pragma once
#include <string>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static constexpr int DefaultLevel = 2;

    static int GetQualityLevel() { return level; }
    /// Out-of-range levels are clamped with a warning. Nothing here is
    /// expensive to change, so the second argument has no effect.
    static void SetQualityLevel(int newLevel, bool applyExpensiveChanges = true);
    /// Level names, indexed by level.
    static const std::vector<std::string>& names();
    static void Reset() {
        level = DefaultLevel;
        shadowSize = ShadowSizeOf(DefaultLevel);
    }

    /// Texels a side of the room light's shadow map; 0: no shadows. Each
    /// level sets it (Low: off, Medium: 1024, High: 2048), and it can be set
    /// on its own after the level (a slow device keeps High but drops shadows).
    static int shadowResolution() { return shadowSize; }
    /// 0 turns shadows off; other sizes are rounded to a power of two in 256..4096.
    static void SetShadowResolution(int texels);
    static int ShadowSizeOf(int level);

private:
    static inline int level = DefaultLevel;
    static inline int shadowSize = 2048;
};

} // namespace engine
