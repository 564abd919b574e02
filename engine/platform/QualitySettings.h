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
    static void Reset() { level = DefaultLevel; }

private:
    static inline int level = DefaultLevel;
};

} // namespace engine
