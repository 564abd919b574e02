#pragma once
#include <string>
#include <vector>

namespace engine {

/// Picks the window's QualitySettings::FrameStep from how long frames take.
/// A software rasteriser (llvmpipe, softpipe, SwiftShader) starts without
/// multisampling; then, whenever the median of a run of frames is over the
/// budget, it goes one step down and measures afresh, until frames fit or
/// the last step is reached. Frames while a scene loads do not count, nor
/// the first ones after it, as after a step. It never steps back up: a picture that keeps
/// changing its sharpness is worse than a slightly soft one. A fixed step
/// (the "renderQuality" setting) is kept whatever the frames take.
class QualityStepper {
public:
    static constexpr double BudgetMs = 33.0;
    /// Frames a median is taken over; the first ones after a start or a
    /// step are skipped (the picture's targets are being made anew).
    static constexpr int RunFrames = 30;
    static constexpr int SettleFrames = 10;

    static bool IsSoftwareRasteriser(const std::string& deviceDescription);

    /// `fixedStep` as QualitySettings::fixedFrameStep (-1: pick).
    void Start(const std::string& deviceDescription, int fixedStep, int stepCount);
    /// One frame's work in ms; true when the step went down. A frame
    /// `loading` a scene drops the run so far and starts the settling again.
    bool AddFrame(double ms, bool loading = false);
    int step() const { return current; }
    bool fixed() const { return isFixed; }
    /// The median of the run that made the last step down.
    double lastRunMs() const { return lastMedian; }

private:
    int current = 0, count = 1;
    bool isFixed = false;
    int skip = SettleFrames;
    double lastMedian = 0;
    std::vector<double> run;
};

} // namespace engine
