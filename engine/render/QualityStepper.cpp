/*
 * Walks one way through the quality steps: Start picks the first step and empties the run, then
 * AddFrame skips the settling frames, gathers RunFrames times and holds their median against
 * BudgetMs. Until Start is called there is one step, so AddFrame just returns false.
 */
#include "engine/render/QualityStepper.h"

#include <algorithm>
#include <cctype>

namespace engine {

bool QualityStepper::IsSoftwareRasteriser(const std::string& deviceDescription) {
    std::string lower = deviceDescription;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

void QualityStepper::Start(const std::string& deviceDescription, int fixedStep, int stepCount) {
    count = std::max(stepCount, 1);
    isFixed = fixedStep >= 0;
    // With 4 steps a fixedStep of 9 becomes 3; with a single step even a software rasteriser gets
    // 0.
    current = isFixed ? std::min(fixedStep, count - 1) : (IsSoftwareRasteriser(deviceDescription) ? std::min(1, count - 1) : 0);
    skip = SettleFrames;
    run.clear();
    lastMedian = 0;
}

bool QualityStepper::AddFrame(double ms, bool loading) {
    if (isFixed || current >= count - 1) return false;
    if (loading) {
        // Reading files and building objects is no sign of a slow picture.
        run.clear();
        skip = SettleFrames;
        return false;
    }
    if (skip > 0) {
        --skip;
        return false;
    }
    run.push_back(ms);
    if (static_cast<int>(run.size()) < RunFrames) return false;
    // Puts only index 15 of the 30 in its sorted place, so a few stray slow frames cannot force a
    // step.
    std::nth_element(run.begin(), run.begin() + RunFrames / 2, run.end());
    const double median = run[RunFrames / 2];
    run.clear();
    if (median <= BudgetMs) return false;
    lastMedian = median;
    ++current;
    skip = SettleFrames;
    return true;
}

} // namespace engine
