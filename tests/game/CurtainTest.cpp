/*
 * Drives the curtain through closings and openings on a simulated clock and checks its colour,
 * clouds, root panel and callbacks. Each test begins with the curtain closed and already started.
 * Show closes it and Hide opens it, and it counts as animating from the start of a closing until
 * the next opening has ended, so a Show in between is dropped together with its callback. The
 * colour index is static and shared between curtains, which is why the fixture resets it. Time
 * moves only through Seconds and Frames, so a check placed straight after a call sees what that
 * call does at once.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/game/GameFixture.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

using engine::AsyncOperation;
using engine::Color;

namespace gametest {
namespace {

class GameCurtain : public GameFixture {
protected:
    // The base set-up must come first: it registers the components and resets the static state
    // that MakePersistent builds on. MakePersistent also steps one frame, so the tests meet a
    // curtain that has already started.
    void SetUp() override {
        GameFixture::SetUp();
        MakePersistent();
    }
    /// Closes with Show and waits for the callback; then opens and waits.
    void CloseAndOpen() {
        // The lambda holds a reference to this local, so the wait below must cover the whole
        // closing before the function returns. The Hide comes only after that, because a curtain
        // still moving would refuse the next Show.
        int called = 0;
        curtain->Show([&called] { ++called; });
        Seconds(1.0f);
        EXPECT_EQ(called, 1);
        curtain->Hide(nullptr);
        Seconds(1.0f);
    }
    void ExpectPainted(int row) const {
        // A row holds red, green and blue only. Alpha is checked apart and must be fully opaque,
        // on the root panel as well as on the stripe below it.
        const auto& rgb = curtain->curtainColors[static_cast<std::size_t>(row)];
        for (const auto& part : curtain->partsToBeColored) {
            EXPECT_FLOAT_EQ(part->color.r, rgb[0]);
            EXPECT_FLOAT_EQ(part->color.g, rgb[1]);
            EXPECT_FLOAT_EQ(part->color.b, rgb[2]);
            EXPECT_FLOAT_EQ(part->color.a, 1.0f);
        }
    }
};

TEST_F(GameCurtain, StartsClosedInTheFirstColour) {
    EXPECT_TRUE(RootActive());
    EXPECT_EQ(BramwickCurtain::colorIndex, 0);
    ExpectPainted(0);
    EXPECT_FALSE(curtain->isAnimating());
    EXPECT_TRUE(curtain->isFirst());
    // Row 0 of the table is the yellow (1, 0.82, 0).
    EXPECT_FLOAT_EQ(curtain->CurrentColor().g, 0.82f);
}

TEST_F(GameCurtain, NineClosingsPaintRowsOneToSevenThenWrap) {
    // The table has eight rows and row 0 is already on screen, so the first closing steps to 1 and
    // the seventh to 7. The eighth wraps from 7 to 0, and the ninth shows that counting goes on
    // from there.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 0, 1};
    for (int row : expected) {
        SCOPED_TRACE(row);
        CloseAndOpen();
        EXPECT_EQ(BramwickCurtain::colorIndex, row);
        ExpectPainted(row);
    }
}

TEST_F(GameCurtain, ColourIndexIsSharedByEveryCurtain) {
    // The second curtain has no parent and gets a frame to start. Closing the fixture's curtain
    // moves the shared index from 0 to 1, then ChangeColor(false) on the other one moves it to 2;
    // an index kept per curtain would have given 1.
    BramwickCurtain* other = MakeCurtain(nullptr);
    Frames(1);
    CloseAndOpen();
    other->ChangeColor(false);
    EXPECT_EQ(BramwickCurtain::colorIndex, 2);
    // Out of range (never written by the curtain itself) falls back to row 0.
    BramwickCurtain::colorIndex = 42;
    other->ChangeColor(true);
    EXPECT_EQ(BramwickCurtain::colorIndex, 0);
}

TEST_F(GameCurtain, ShowClosesInOneSecondAndCallsBackOnce) {
    curtain->Hide(nullptr); // the first opening takes its second too
    Seconds(1.0f);
    // The root has to be off here, otherwise the check after Show could not tell that Show
    // switches it on.
    ASSERT_FALSE(RootActive());
    std::vector<int> calls;
    curtain->Show([&] { calls.push_back(engine::Time::frameCount()); });
    EXPECT_TRUE(curtain->isAnimating());
    EXPECT_TRUE(RootActive());
    Seconds(0.5f);
    EXPECT_TRUE(calls.empty());
    Seconds(0.5f);
    ASSERT_EQ(calls.size(), 1u);
    ExpectCloudsAt(BramwickCurtain::ClosedPositions);
    // Closed, it still counts as animating until it has opened again.
    EXPECT_TRUE(curtain->isAnimating());
    // Two further seconds without a Hide would expose a callback fired again while the curtain
    // stays closed.
    Seconds(2.0f);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(GameCurtain, ShowWhileAnimatingIsIgnoredAndItsCallbackLost) {
    curtain->Hide(nullptr);
    Seconds(1.0f);
    int first = 0, second = 0;
    curtain->Show([&] { ++first; });
    // Half a second in, the first closing is midway, so the second Show meets a curtain in motion.
    Seconds(0.5f);
    curtain->Show([&] { ++second; });
    // Long enough for a closing that had been queued behind the first to finish and call back too,
    // so a zero in `second` means dropped and not merely late.
    Seconds(2.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(BramwickCurtain::colorIndex, 1); // one colour step only
}

// The game's first picture is the closed curtain: its first opening moves
// like every later one instead of cutting to the menu.
TEST_F(GameCurtain, EveryHideTakesOneSecondTheFirstToo) {
    curtain->Hide(nullptr);
    // The first-time flag falls inside Hide itself, before a frame has passed, while the root
    // stays on until the movement is over.
    EXPECT_FALSE(curtain->isFirst());
    EXPECT_TRUE(RootActive());
    for (auto* cloud : Clouds()) {
        EXPECT_TRUE(cloud->gameObject()->activeSelf());
        EXPECT_TRUE(engine::Tweens::IsTweening(cloud));
    }
    Seconds(1.0f);
    EXPECT_FALSE(RootActive());
    EXPECT_FALSE(curtain->isAnimating());
    ExpectCloudsAt(BramwickCurtain::OpenPositions);

    // The second round starts from a closing by Show rather than from the set-up's closed layout,
    // so both ways into an opening are timed.
    curtain->Show([] {});
    Seconds(1.0f);
    ExpectCloudsAt(BramwickCurtain::ClosedPositions);
    curtain->Hide(nullptr);
    for (auto* cloud : Clouds()) EXPECT_TRUE(cloud->gameObject()->activeSelf());
    Seconds(0.5f);
    EXPECT_TRUE(RootActive());
    EXPECT_TRUE(curtain->isAnimating());
    // The fifth cloud is still moving at the half-second mark, so the opening has not been cut
    // short for the last of them.
    EXPECT_TRUE(engine::Tweens::IsTweening(Clouds()[4]));
    Seconds(0.5f);
    EXPECT_FALSE(RootActive());
    EXPECT_FALSE(curtain->isAnimating());
    ExpectCloudsAt(BramwickCurtain::OpenPositions);
}

TEST_F(GameCurtain, HideLetsAPendingLoadActivateAtOnce) {
    struct Case {
        const char* name;
        bool firstHide;
    };
    // The order of the cases matters: "first" uses the untouched curtain and leaves it open, which
    // lets the Show in "later" be accepted.
    for (const Case c : {Case{"first", true}, Case{"later", false}}) {
        SCOPED_TRACE(c.name);
        if (!c.firstHide) {
            curtain->Show([] {});
            Seconds(1.0f);
        }
        // This operation belongs to no real scene; only its flag is watched. It starts held back,
        // and the check follows Hide without a frame between, so the release cannot wait for the
        // opening to end.
        auto load = std::make_shared<AsyncOperation>();
        load->allowSceneActivation = false;
        curtain->Hide(load);
        EXPECT_TRUE(load->allowSceneActivation);
        Seconds(1.0f);
    }
}

TEST_F(GameCurtain, LoadingModeKeepsItAnimatingUntilFullyOpen) {
    curtain->Hide(nullptr);
    Seconds(1.0f);
    // Loading mode closes the curtain by a road of its own: it takes no callback and leaves the
    // colour index alone.
    curtain->LoadingScene(true);
    EXPECT_TRUE(ui->isLoadingScence);
    EXPECT_TRUE(curtain->isAnimating());
    EXPECT_TRUE(RootActive());
    for (auto* cloud : Clouds()) EXPECT_TRUE(cloud->gameObject()->activeSelf());
    Seconds(1.0f);
    ExpectCloudsAt(BramwickCurtain::ClosedPositions);
    EXPECT_EQ(BramwickCurtain::colorIndex, 0); // no colour change in loading mode

    int called = 0;
    // The clouds have arrived, yet the curtain still counts as animating, so this Show is refused.
    // The one after LoadingScene(false) meets the opening and is refused as well, which is why
    // `called` stays 0.
    curtain->Show([&] { ++called; });
    curtain->LoadingScene(false);
    EXPECT_FALSE(ui->isLoadingScence);
    curtain->Show([&] { ++called; }); // still opening
    Seconds(0.5f);
    EXPECT_TRUE(curtain->isAnimating());
    Seconds(0.5f);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(BramwickCurtain::colorIndex, 0);
    EXPECT_FALSE(curtain->isAnimating());
    EXPECT_FALSE(RootActive());
    ExpectCloudsAt(BramwickCurtain::OpenPositions);
}

TEST_F(GameCurtain, LoadingSceneFalseWhenOpenStillMovesAndSwitchesTheRootOff) {
    curtain->Hide(nullptr);
    Seconds(1.0f); // open, clouds outside
    curtain->curtainRootGroup->gameObject()->SetActive(true);
    // One cloud is put at the centre by hand. With the clouds already outside there would be no
    // movement to observe.
    Clouds()[2]->SetAnchoredPosition({0, 0}); // wherever they are
    curtain->LoadingScene(false);
    for (auto* cloud : Clouds()) EXPECT_TRUE(cloud->gameObject()->activeSelf());
    Seconds(0.5f);
    // Halfway through, the third cloud must lie strictly between its start at x = 0 and its open
    // position, which rules out both a standstill and a jump to the end.
    EXPECT_GT(Clouds()[2]->anchoredPosition.x, 0.0f);
    EXPECT_LT(Clouds()[2]->anchoredPosition.x, BramwickCurtain::OpenPositions[2].x - 0.5f);
    EXPECT_TRUE(RootActive());
    Seconds(0.5f);
    ExpectCloudsAt(BramwickCurtain::OpenPositions);
    EXPECT_FALSE(RootActive());
    EXPECT_FALSE(curtain->isAnimating());
}

TEST_F(GameCurtain, HideWithDelayStartsOpeningAfterOneSecond) {
    curtain->HideWithDelay();
    // The second is split into 0.95 and 0.05, about 57 and 3 frames at 60 a second, to pin the
    // start of the opening closely. isFirst serves as the witness, since it drops as soon as Hide
    // runs.
    Seconds(0.95f);
    EXPECT_TRUE(RootActive());
    EXPECT_TRUE(curtain->isFirst());
    Seconds(0.05f);
    EXPECT_FALSE(curtain->isFirst());
    EXPECT_TRUE(engine::Tweens::IsTweening(Clouds()[0]));
    Seconds(1.0f);
    EXPECT_FALSE(RootActive());
}

TEST_F(GameCurtain, AClosingStartedBeforeTheDelayedOpeningKeepsTheCurtainAndItsCallback) {
    curtain->HideWithDelay();
    Seconds(0.5f);
    int called = 0;
    // The closing runs from 0.5 to 1.5 seconds, so the delayed opening falls due at 1.0, in the
    // middle of it. At the final checks that moment is half a second past, and the curtain must
    // still be closed.
    curtain->Show([&] { ++called; });
    Seconds(1.0f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(curtain->isFirst());
    EXPECT_TRUE(RootActive());
    ExpectCloudsAt(BramwickCurtain::ClosedPositions);
}

TEST_F(GameCurtain, WithoutItsLastCloudAMovementStillEnds) {
    curtain->Hide(nullptr);
    Seconds(1.0f);
    // The end of a movement must not hang on the fifth cloud's own tween, or the callback and the
    // switch-off of the root would never come. ExpectCloudsAt reads all five clouds, so it cannot
    // be used after this.
    world.DestroyNow(curtain->cloud_5->gameObject());
    int called = 0;
    curtain->Show([&] { ++called; });
    Seconds(1.0f);
    EXPECT_EQ(called, 1);
    curtain->Hide(nullptr);
    Seconds(1.0f);
    EXPECT_FALSE(curtain->isAnimating());
    EXPECT_FALSE(RootActive());
}

// Seen as a child sees it, at 30 frames a second: both movements last at
// least ten frames, and the panel thins out instead of vanishing at once.
TEST_F(GameCurtain, ClosingAndOpeningAreMotionAndTheOpeningEndsWithoutACut) {
    // MakeCurtain builds the root without a CanvasGroup, so the test adds one to have an alpha to
    // read.
    auto* group = curtain->curtainRootGroup->gameObject()->AddComponent<engine::CanvasGroup>();
    curtain->Hide(nullptr);
    Seconds(1.0f);
    struct Seen {
        int moving = 0;            // frames in which a cloud moved by a pixel or more
        float lastAlpha = 1.0f;    // the panel on the last frame with the root on
        float largestStep = 0.0f;  // the largest change of the panel between frames
    };
    // The first sample is taken after `start`, so later steps are measured against what the call
    // left behind. The 45 frames last 1.5 seconds, which takes in the whole one-second movement
    // and its end.
    const auto watch = [&](std::function<void()> start) {
        Seen seen;
        start();
        engine::Vector2 last = Clouds()[0]->anchoredPosition;
        float alpha = group->alpha;
        for (int frame = 0; frame < 45; ++frame) {
            Seconds(1.0f / 30.0f);
            const engine::Vector2 now = Clouds()[0]->anchoredPosition;
            if ((now - last).magnitude() >= 1.0f) ++seen.moving;
            last = now;
            // Changes of alpha while the root is off cannot be seen, so they do not count.
            // lastAlpha therefore keeps the value of the last visible frame.
            if (RootActive()) {
                seen.largestStep = std::max(seen.largestStep, std::abs(group->alpha - alpha));
                seen.lastAlpha = group->alpha;
            }
            alpha = group->alpha;
        }
        return seen;
    };
    const Seen closing = watch([&] { curtain->Show([] {}); });
    EXPECT_GE(closing.moving, 10);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    const Seen opening = watch([&] { curtain->Hide(nullptr); });
    EXPECT_GE(opening.moving, 10);
    EXPECT_LT(opening.lastAlpha, 0.05f); // all but gone when the root goes off
    // Going from 1.0 to below 0.05 in steps under 0.2 takes at least five frames, as four would
    // cover less than 0.8.
    EXPECT_LT(opening.largestStep, 0.2f);
    EXPECT_FALSE(RootActive());
}

} // namespace
} // namespace gametest
