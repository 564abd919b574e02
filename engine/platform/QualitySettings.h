#pragma once
#include <string>
#include <string_view>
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
        fixedFrameStep = -1;
    }

    /// Texels a side of the room light's shadow map; 0: no shadows. Each
    /// level sets it (Low: off, Medium: 1024, High: 2048), and it can be set
    /// on its own after the level (a slow device keeps High but drops shadows).
    static int shadowResolution() { return shadowSize; }
    /// 0 turns shadows off; other sizes are rounded to a power of two in 256..4096.
    static void SetShadowResolution(int texels);
    static int ShadowSizeOf(int level);

    /// A step of the window's picture, from the best to the cheapest: a
    /// slow machine gives up multisampling first, then shadow detail, then
    /// draws the frame smaller and scales it up to the screen.
    struct FrameStep {
        const char* name;
        int samples;     ///< multisampling of the screen picture
        int shadowLimit; ///< texels a side at most; -1: as shadowResolution(), 0: none
        float scale;     ///< of the screen picture's size against the screen
    };
    static const std::vector<FrameStep>& frameSteps();
    /// The step called `name`, or -1.
    static int FrameStepNamed(std::string_view name);
    /// -1: the window picks the step (fewer samples on a software
    /// rasteriser, a step down after a run of slow frames); else the step it
    /// keeps (the "renderQuality" setting).
    static inline int fixedFrameStep = -1;

private:
    static inline int level = DefaultLevel;
    static inline int shadowSize = 2048;
};

} // namespace engine
