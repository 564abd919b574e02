/*
 * Holds the tables behind the quality levels and frame steps and applies a chosen level or shadow
 * size. Setting a level also resets the shadow size to that level's own, so a separate shadow size
 * must be set after the level, not before.
 */
#include "engine/platform/QualitySettings.h"

#include <algorithm>

#include "engine/log/Debug.h"

namespace engine {

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> levelNames{"Low", "Medium", "High"};
    return levelNames;
}

void QualitySettings::SetQualityLevel(int newLevel, bool) {
    const int last = static_cast<int>(names().size()) - 1;
    if (newLevel < 0 || newLevel > last) {
        Debug::LogWarning("QualitySettings: level " + std::to_string(newLevel) + " out of range 0.." +
                          std::to_string(last) + ", clamped");
        newLevel = std::clamp(newLevel, 0, last);
    }
    level = newLevel;
    shadowSize = ShadowSizeOf(level);
}

// Indexed by level in the order of names(), and clamped on its own so a direct call with 7 gives
// 2048.
int QualitySettings::ShadowSizeOf(int forLevel) {
    static constexpr int Sizes[] = {0, 1024, 2048};
    return Sizes[std::clamp(forLevel, 0, 2)];
}

// The position in this list is the step number kept in fixedFrameStep, so the order must stay from
// best to cheapest.
const std::vector<QualitySettings::FrameStep>& QualitySettings::frameSteps() {
    static const std::vector<FrameStep> steps{
        {"full", 4, -1, 1.0f},         {"no-msaa", 1, -1, 1.0f},       {"small-shadows", 1, 1024, 1.0f},
        {"no-shadows", 1, 0, 1.0f},    {"three-quarter", 1, 0, 0.75f}, {"half", 1, 0, 0.5f},
    };
    return steps;
}

int QualitySettings::FrameStepNamed(std::string_view name) {
    const auto& steps = frameSteps();
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (name == steps[i].name) return static_cast<int>(i);
    return -1;
}

void QualitySettings::SetShadowResolution(int texels) {
    if (texels <= 0) {
        shadowSize = 0;
        return;
    }
    // Doubles from 256 until the request fits: 1000 gives 1024, 1025 gives 2048, 100 stays at 256
    // and 5000 stops at 4096.
    int size = 256;
    while (size < 4096 && size < texels) size *= 2;
    shadowSize = size;
}

} // namespace engine
