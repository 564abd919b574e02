#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "tests/support/DumpQuery.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

using nlohmann::json;

namespace {

const std::string Root = "DontDestroyOnLoad:/UIController/CurtainCanvas/Curtain/CurtainRoot";
const std::string Overlay = "DontDestroyOnLoad:/AdsOverlay";
constexpr double Step = 0.25, From = 4.0;

/// Share of the pixels in the picture's middle that are the heart's pink
/// (strong red, little green): the clouds there are white, the panel yellow.
double PinkShareInTheMiddle(const engine::Image& image) {
    int pink = 0, n = 0;
    for (int y = image.height / 2 - 20; y < image.height / 2 + 20; y += 2)
        for (int x = image.width / 2 - 20; x < image.width / 2 + 20; x += 2) {
            const engine::Rgba8 p = image.Pixel(x, y);
            if (p.r > 200 && p.g < 140) ++pink;
            ++n;
        }
    return n ? static_cast<double>(pink) / n : 0.0;
}

// The opening ad is the first thing after the loading screen; behind it the
// closed curtain shows the studio's heart. The clouds must not leave while
// the ad is up, however long it stays, and must leave soon after it closes.
TEST(CurtainStartUp, TheClosedCurtainShowsTheHeartAndOpensOnlyAfterTheOpeningAdHasClosed) {
    const struct {
        float adSeconds;
    } cases[] = {{2.0f}, {6.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("ad up for " + std::to_string(c.adSeconds) + " s");
        testsupport::TempDir dir;
        // Dumps every quarter second from just before the hand-over until well
        // after the ad; a picture 0.5 s after it has closed by itself.
        const double end = 5.0 + c.adSeconds + 4.0;
        const double shotAt = 5.0 + c.adSeconds + 0.5;
        json steps = json::array({{{"wait", From}}});
        int dumps = 0;
        bool shot = false;
        for (double t = From; t < end; t += Step) {
            if (!shot && t + Step > shotAt) {
                steps.push_back({{"screenshot", (dir / "closed.png")}});
                steps.push_back({{"dump", (dir / "closed.json")}});
                shot = true;
            }
            steps.push_back({{"dump", (dir / ("d" + std::to_string(dumps++) + ".json"))}});
            steps.push_back({{"wait", Step}});
        }
        ASSERT_TRUE(testsupport::RunSteps(dir, PLAYHOUSE_BINARY_DIR,
                                          "--set ads.showSeconds=" + std::to_string(c.adSeconds), steps.dump()))
            << testsupport::ReadFile(dir / "run.log");

        std::optional<double> adFirst, adLast, openedAt;
        int closedBehindTheAd = 0;
        for (int i = 0; i < dumps; ++i) {
            const double t = From + i * Step;
            const json dump = json::parse(testsupport::ReadFile(dir / ("d" + std::to_string(i) + ".json")));
            const bool adUp = !testsupport::FieldsOf(dump, Overlay, "AdsOverlay")["shownFormat"].get<std::string>().empty();
            // Until the persistent scene has started there is no curtain yet.
            const bool there = testsupport::FindObject(dump, Root) != nullptr;
            const bool closed = testsupport::IsActive(dump, Root);
            if (adUp) {
                if (!adFirst) adFirst = t;
                adLast = t;
                EXPECT_TRUE(!there || closed) << "the curtain is open behind the ad at " << t << " s";
                closedBehindTheAd += closed;
            }
            if (there && !closed && !openedAt) openedAt = t;
        }
        EXPECT_GE(closedBehindTheAd, static_cast<int>(c.adSeconds / Step) - 2) << "the curtain came late behind the ad";
        ASSERT_TRUE(adFirst && adLast) << "no opening ad was shown";
        EXPECT_NEAR(*adLast - *adFirst, c.adSeconds, 0.5);
        ASSERT_TRUE(openedAt) << "the curtain never opened";
        EXPECT_GT(*openedAt, *adLast);
        // It waits its own short moment, then takes 1 s to open.
        EXPECT_LE(*openedAt, *adLast + 3.5);

        const json atShot = json::parse(testsupport::ReadFile(dir / "closed.json"));
        ASSERT_TRUE(testsupport::FieldsOf(atShot, Overlay, "AdsOverlay")["shownFormat"].get<std::string>().empty());
        ASSERT_TRUE(testsupport::IsActive(atShot, Root));
        engine::Image picture;
        std::string error;
        ASSERT_TRUE(engine::Image::ReadPng(dir / "closed.png", picture, error)) << error;
        EXPECT_GT(PinkShareInTheMiddle(picture), 0.8) << "the heart is hidden in the middle of the closed curtain";
    }
}

} // namespace
