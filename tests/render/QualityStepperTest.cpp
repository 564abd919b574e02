/*
 * Checks how QualityStepper picks a quality step from the device's name and from frame times, and
 * how the renderQuality setting fixes a step or leaves it open. Each stepper case starts a new
 * stepper, feeds it groups of equal frames in order and looks only at the step it ends on. The
 * setting's cases go through RunnerSettings::Apply and read the static fixedFrameStep, which is
 * put back at the end.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/QualitySettings.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/render/QualityStepper.h"

namespace {

using engine::QualityStepper;

// The count handed to Start, so steps run from 0 to 5 in the cases below.
constexpr int Steps = 6;
constexpr const char* Gpu = "OpenGL ES 3.2 on Mesa Intel(R) UHD Graphics 620 (SDL x11, OpenGL ES 3.0)";
constexpr const char* Llvmpipe = "OpenGL ES 3.2 Mesa 22.3.6 on llvmpipe (LLVM 15.0.6, 256 bits) (SDL x11, OpenGL ES 3.0)";

/// `frames` frames of `ms` each; the step after them.
int Feed(QualityStepper& q, int frames, double ms, bool loading = false) {
    for (int i = 0; i < frames; ++i) q.AddFrame(ms, loading);
    return q.step();
}

TEST(QualityStepper, StepsDownOnlyWhileARunOfFramesIsOverBudget) {
    // The frames one step down takes: first those skipped while settling, then those judged. Slow
    // frames after a step have to pass through both again.
    const int run = QualityStepper::SettleFrames + QualityStepper::RunFrames;
    struct Case {
        const char* name;
        const char* device;
        // -1 leaves the choice to the stepper; 0 or more holds that step, and 99 ends up as the
        // last one.
        int fixed;
        struct Frames {
            int count;
            double ms;
            bool loading = false;
        };
        std::vector<Frames> frames;
        int step;
    };
    // Three runs of 80 ms take the software rasteriser from its starting step 1 to 4, and twenty
    // stop at 5. In the case where a load drops a slow run, the slow frames stop one short of a
    // full run, so a single frame more would have stepped down had the loading frame not cleared
    // them.
    const Case cases[] = {
        {"a GPU keeps the best picture", Gpu, -1, {{5 * run, 12.0}}, 0},
        {"a software rasteriser starts without multisampling", Llvmpipe, -1, {}, 1},
        {"one slow run is one step down", Gpu, -1, {{run, 50.0}, {3 * run, 20.0}}, 1},
        {"a frame just under the budget is not slow", Gpu, -1, {{4 * run, 32.9}}, 0},
        {"slow frames step down one run at a time", Llvmpipe, -1, {{3 * run, 80.0}}, 4},
        {"the last step is as far as it goes", Llvmpipe, -1, {{20 * run, 200.0}}, Steps - 1},
        {"a few spikes in a run do not count", Gpu, -1, {{run - 10, 10.0}, {10, 300.0}, {2 * run, 10.0}}, 0},
        {"frames while settling after a step do not count", Gpu, -1,
         {{run, 50.0}, {QualityStepper::SettleFrames, 500.0}, {QualityStepper::RunFrames, 20.0}}, 1},
        {"a fixed step stays whatever frames take", Llvmpipe, 0, {{10 * run, 200.0}}, 0},
        {"frames while a scene loads do not count", Gpu, -1, {{20, 10.0}, {5 * run, 400.0, true}, {run, 10.0}}, 0},
        {"after a load the first frames are skipped as after a step", Gpu, -1,
         {{run, 10.0}, {6, 900.0, true}, {QualityStepper::SettleFrames, 300.0}, {QualityStepper::RunFrames, 10.0}}, 0},
        {"a load drops the slow run before it", Gpu, -1,
         {{QualityStepper::SettleFrames + QualityStepper::RunFrames - 1, 60.0}, {1, 60.0, true},
          {QualityStepper::SettleFrames, 60.0}, {QualityStepper::RunFrames / 2, 10.0}, {QualityStepper::RunFrames, 10.0}}, 0},
        {"slow frames after the load's settling still step down", Gpu, -1,
         {{1, 900.0, true}, {QualityStepper::SettleFrames + QualityStepper::RunFrames, 60.0}}, 1},
        {"a fixed step past the last is the last", Gpu, 99, {}, Steps - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QualityStepper q;
        q.Start(c.device, c.fixed, Steps);
        for (const auto& f : c.frames) Feed(q, f.count, f.ms, f.loading);
        EXPECT_EQ(q.step(), c.step);
        // Step 0 can be fixed too, so the test is for 0 or more, not for a step other than 0.
        EXPECT_EQ(q.fixed(), c.fixed >= 0);
    }
}

TEST(QualityStepper, TheSettingFixesAStepByNameOrLeavesItToTheWindow) {
    engine::RunnerSettings::RegisterBuiltins();
    struct Case {
        const char* value;
        bool accepted;
        int fixed;
    };
    // Each from step 2 fixed; a value refused leaves it.
    for (const Case c : {Case{"half", true, 5}, Case{"full", true, 0}, Case{"auto", true, -1}, Case{"no-msaa", true, 1},
                         Case{"ultra", false, 2}, Case{"", false, 2}, Case{"3", false, 2}}) {
        SCOPED_TRACE(c.value);
        // No accepted value in the list leads to 2, so finding 2 afterwards means that the value
        // was refused and nothing was written.
        engine::QualitySettings::fixedFrameStep = 2;
        EXPECT_EQ(engine::RunnerSettings::Apply("renderQuality", c.value), c.accepted);
        EXPECT_EQ(engine::QualitySettings::fixedFrameStep, c.fixed);
    }
    // The field is static and would carry over into later tests in the same process.
    engine::QualitySettings::Reset();
    EXPECT_EQ(engine::QualitySettings::fixedFrameStep, -1);
}

} // namespace
