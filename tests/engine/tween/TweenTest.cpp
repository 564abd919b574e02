/*
 * Pins down when tweens start, write, complete and die, counted in frames. A case creates tweens,
 * runs a set number of 1/60 s frames, then compares the target's value and the list of
 * "what@frame" notes left by callbacks. The notes fix both the order of callbacks and the frame
 * they ran on, which works because a new World restarts the frame count. Handles, kills by target,
 * pausing, time scale and destroyed targets are exercised through the same steps.
 */
#include <gtest/gtest.h>

#include "engine/log/Debug.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::Dial;
using tweentest::Events;

namespace {

class TweenTimeline : public tweentest::TweenFixture {};

TEST_F(TweenTimeline, MoveEndsExactlyOnItsLastFrameThenCompletesAndDies) {
    Transform* t = Object("Box", {0.1f, 0, 0});
    Tweens::DOMove(t, {0.7f, 2, 0}, 1.0f)
        ->SetEase(Ease::Linear)
        ->OnStart(Note("start"))
        ->OnComplete(Note("complete"))
        ->OnKill(Note("kill"));
    Frames(30);
    EXPECT_NEAR(t->position().x, 0.4f, 1e-5f);
    Frames(29);
    EXPECT_TRUE(Tweens::IsTweening(t));
    EXPECT_LT(t->position().y, 2.0f);
    Frames(1);
    // 0.1 and 0.7 have no exact binary form, so adding the scaled difference to the start could
    // miss the end by a rounding. Equality demands that the last frame yields the end value
    // itself.
    EXPECT_EQ(t->position().x, 0.7f); // exactly, not within a rounding
    EXPECT_EQ(t->position().y, 2.0f);
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_EQ(events, (Events{"start@1", "complete@60", "kill@60"}));
}

TEST_F(TweenTimeline, LoopsEndWhereTheirTypeSays) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float at75; // value after 1.25 s of 1 s loops from 0 to 4
        float last;
    };
    const Case cases[] = {
        {"restart x2", 2, LoopType::Restart, 1.0f, 4.0f},
        {"yoyo x2 ends on the start", 2, LoopType::Yoyo, 3.0f, 0.0f},
        {"yoyo x3 ends on the end", 3, LoopType::Yoyo, 3.0f, 4.0f},
        {"incremental x2", 2, LoopType::Incremental, 5.0f, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dial* d = MakeDial();
        int completes = 0;
        TweenValue(d, 4.0f, 1.0f)->SetLoops(c.loops, c.type)->OnComplete([&] { ++completes; });
        // 75 frames are one full loop and a quarter of the second. From 0 to 4 that quarter is
        // worth 1: restart reads 1, yoyo comes back from 4 to 3, and incremental goes on from 4 to
        // 5.
        Frames(75);
        EXPECT_NEAR(d->value, c.at75, 1e-4f);
        Frames(60 * c.loops - 75);
        EXPECT_EQ(d->value, c.last);
        // Completion belongs to the whole tween, so it is counted once and not once per loop.
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(Tweens::IsTweening(d));
    }
}

TEST_F(TweenTimeline, EndlessLoopsNeverCompleteUntilCompleted) {
    Dial* d = MakeDial();
    bool done = false;
    TweenHandle h = TweenValue(d, 1.0f, 0.5f)->SetLoops(-1, LoopType::Yoyo)->OnComplete([&] { done = true; });
    // Ten seconds make 20 loops of 0.5 s, an even number, so the yoyo is back at 0 and about to
    // run up. Completing during that loop must therefore end on 1, not on 0.
    Frames(600);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(done);
    Frames(15); // halfway into an even (forward) loop
    h.Complete();
    EXPECT_EQ(d->value, 1.0f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTimeline, DelayedMoveStartsFromWhereTheObjectIsWhenTheDelayEnds) {
    Transform* t = Object("Box");
    Tweens::DOMove(t, {10, 0, 0}, 1.0f)->SetDelay(0.5f)->SetEase(Ease::Linear)->OnStart(Note("start"));
    Frames(10);
    t->SetPosition({5, 0, 0}); // game code moved it before the tween began
    // That makes 29 frames, one short of the 30 in the delay. The start must be read on frame 30,
    // giving 5, so that halfway to 10 is 7.5; a start read at creation would give 5 there.
    Frames(19);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(t->position().x, 5.0f);
    Frames(1);
    EXPECT_EQ(events, (Events{"start@30"}));
    Frames(30);
    EXPECT_NEAR(t->position().x, 7.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(t->position().x, 10.0f);
}

TEST_F(TweenTimeline, RelativeAndPerAxisTweensAddToTheStartAndLeaveOtherAxes) {
    Transform* t = Object("Box", {3, 1, -2});
    t->SetLocalScale({2, 2, 2});
    Tweens::DOMove(t, {1, 2, 0}, 0.5f)->SetRelative();
    Tweens::DOScaleY(t, 5.0f, 0.5f);
    Frames(30);
    EXPECT_EQ(t->position(), Vector3(4, 3, -2));
    EXPECT_EQ(t->localScale(), Vector3(2, 5, 2));

    // Two axes tweened at once by separate tweens both arrive.
    Tweens::DOLocalMoveX(t, -2.0f, 0.5f)->SetRelative();
    // X moves by -2 from 4 to 2, z goes to 7, and y keeps the 3 left by the earlier move. Each
    // tween may write only its own axis, or the other would be put back.
    Tweens::DOLocalMoveZ(t, 7.0f, 0.5f);
    Frames(30);
    EXPECT_EQ(t->localPosition(), Vector3(2, 3, 7));
}

TEST_F(TweenTimeline, UnscaledTweensAndDelayedCallsRunAtTimeScaleZero) {
    Dial* scaled = MakeDial("Scaled");
    Dial* unscaled = MakeDial("Unscaled");
    TweenValue(scaled, 1.0f, 0.5f);
    TweenValue(unscaled, 1.0f, 0.5f)->SetUpdate(true);
    int calls = 0, scaledCalls = 0;
    // Without a third argument a delayed call ignores the time scale, unlike a tween, which needs
    // SetUpdate(true) for that. Passing false below ties the call to scaled time, so it waits
    // until the scale is 1 again.
    Tweens::DelayedCall(0.25f, [&] { ++calls; });
    Tweens::DelayedCall(
        0.25f, [&] { ++scaledCalls; }, false);
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(scaled->value, 0.0f);
    EXPECT_EQ(unscaled->value, 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scaledCalls, 0);
    Time::SetTimeScale(1.0f);
    Frames(30);
    EXPECT_EQ(scaled->value, 1.0f);
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TweenTimeline, KillByTargetCompletingSnapsToTheEnd) {
    Transform* t = Object("Box");
    Transform* other = Object("Other");
    Tweens::DOMove(t, {4, 0, 0}, 1.0f)->OnComplete(Note("move complete"))->OnKill(Note("move kill"));
    Tweens::DOScale(t, 3.0f, 1.0f)->SetDelay(2.0f); // not started yet: starts and ends at once
    Tweens::DOMove(other, {9, 0, 0}, 1.0f);
    Frames(10);
    // The count includes the scale tween still waiting in its delay, and completing takes that one
    // to its end as well. It has no callbacks, so only the move leaves notes.
    EXPECT_EQ(Tweens::Kill(t, true), 2);
    EXPECT_EQ(t->position(), Vector3(4, 0, 0));
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(events, (Events{"move complete@10", "move kill@10"}));
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_TRUE(Tweens::IsTweening(other));

    // Without completing, it stays where it was and only OnKill fires.
    events.clear();
    Tweens::DOMove(other, {0, 0, 0}, 1.0f)->OnComplete(Note("complete"))->OnKill(Note("kill"));
    Frames(10);
    const Vector3 at = other->position();
    // Two tweens die here: the move to (9, 0, 0) from the first half, which is still running, and
    // the one just made. Only the second has an OnKill, hence the single note.
    EXPECT_EQ(Tweens::Kill(other), 2);
    Frames(10);
    EXPECT_EQ(other->position(), at);
    EXPECT_EQ(events, (Events{"kill@20"}));
}

TEST_F(TweenTimeline, KillingTheTargetInsideItsOwnOnCompleteIsSafe) {
    struct Case {
        const char* name;
        void (*inComplete)(Transform*);
        Events expected;
    };
    // Before a :: only types and namespaces are looked up, so Object::DestroyImmediate names the
    // engine class even though the fixture has a method called Object, which the loop below calls.
    const Case cases[] = {
        {"kill", [](Transform* t) { Tweens::Kill(t); }, {"complete@30", "kill@30"}},
        {"kill completing", [](Transform* t) { Tweens::Kill(t, true); }, {"complete@30", "kill@30"}},
        // A destroyed target is gone before OnKill would run, so it does not.
        {"destroy", [](Transform* t) { Object::DestroyImmediate(t->gameObject()); }, {"complete@30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World caseWorld; // frame counts from 0 again
        events.clear();
        Transform* t = Object(c.name);
        Tweens::DOMove(t, {1, 0, 0}, 0.5f)
            ->OnComplete([&, t] {
                Note("complete")();
                c.inComplete(t);
            })
            ->OnKill(Note("kill"));
        // Lasting 5 s, it would still be active at frame 32 unless the first tween's callback
        // removed it. The zero active count below therefore shows that the kill or destroy reached
        // every tween on the target.
        Tweens::DOScale(t, 2.0f, 5.0f); // a second tween on the same target
        Frames(32);
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
    }
}

TEST_F(TweenTimeline, DestroyedTargetIsNeverWrittenAndItsCallbacksNeverRun) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        Dial* d = MakeDial();
        // The counters live in the test and not in the dial, so they can still be read once the
        // dial has been destroyed.
        int writes = 0, callbacks = 0;
        Tween::To(
            d, [d] { return d->value; },
            [d, &writes](float v) {
                d->value = v;
                ++writes;
            },
            1.0f, 1.0f)
            ->OnUpdate([&] { ++callbacks; })
            ->OnComplete([&] { ++callbacks; })
            ->OnKill([&] { ++callbacks; });
        Frames(30);
        EXPECT_EQ(writes, 30);
        writes = callbacks = 0;
        // Destroy only marks it until the end of the frame; already then it is left alone.
        if (immediate)
            Object::DestroyImmediate(d->gameObject());
        else
            Object::Destroy(d->gameObject());
        // The tween had 30 frames left, so 60 run well past the point where it would have
        // completed.
        Frames(60);
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(callbacks, 0);
        EXPECT_FALSE(Tweens::IsTweening(d));
    }
}

TEST_F(TweenTimeline, TweenMadeInACallbackStartsOnTheNextUpdate) {
    Dial* a = MakeDial("A");
    Dial* b = MakeDial("B");
    // With zero duration this completes on frame 1, in the middle of that frame's update. The
    // tween it makes must wait for frame 2, where it starts and completes together.
    TweenValue(a, 1.0f, 0.0f)->OnComplete([&] {
        Note("a complete")();
        TweenValue(b, 1.0f, 0.0f)->OnStart(Note("b start"))->OnComplete(Note("b complete"));
    });
    Frames(3);
    EXPECT_EQ(events, (Events{"a complete@1", "b start@2", "b complete@2"}));
}

TEST_F(TweenTimeline, ZeroDurationCompletesOnItsFirstUpdate) {
    Transform* t = Object("Box");
    Tweens::DOLocalMove(t, {1, 2, 3}, 0.0f)->OnComplete(Note("complete"));
    EXPECT_EQ(t->localPosition(), Vector3::zero());
    Frames(1);
    EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(events, (Events{"complete@1"}));
}

TEST_F(TweenTimeline, HandleIsSafeAfterItsTweenDiedAndWasReused) {
    Dial* d = MakeDial();
    TweenHandle old = TweenValue(d, 1.0f, 0.1f);
    Frames(10);
    EXPECT_FALSE(old.IsActive());
    TweenHandle fresh = TweenValue(d, 5.0f, 1.0f); // takes the pooled object back
    // A size still at 1 shows that the new tween reused the first one's object. The old handle now
    // refers to an object in use by another tween, and the calls below must not reach it.
    EXPECT_EQ(TweenManager::Get().PoolSize(), 1u);
    old.Kill();
    old.Complete();
    // The chain has to be callable on a dead handle and do nothing: a delay of 3 s applied to the
    // new tween would keep it from reaching 5 in the 60 frames that follow.
    old->SetDelay(3)->OnComplete([] { FAIL() << "a dead handle set a callback"; });
    EXPECT_TRUE(fresh.IsActive());
    Frames(60);
    EXPECT_EQ(d->value, 5.0f);
}

TEST_F(TweenTimeline, PausedTweenHoldsUntilPlayed) {
    Dial* d = MakeDial();
    TweenHandle h = TweenValue(d, 1.0f, 1.0f);
    Frames(15);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(Tweens::IsTweening(d));
    // The second argument narrows the question to tweens that are playing, so a paused one no
    // longer counts.
    EXPECT_FALSE(Tweens::IsTweening(d, true));
    const float held = d->value;
    Frames(100);
    EXPECT_EQ(d->value, held);
    h.Play();
    // 15 frames before the pause and 45 now make up the full second; the 100 paused frames must
    // not count.
    Frames(45);
    EXPECT_EQ(d->value, 1.0f);
}

TEST_F(TweenTimeline, GenericTweensDriveEveryValueKind) {
    Dial* d = MakeDial();
    d->tint = {1, 0, 0, 1};
    Tween::To(
        d, [d] { return d->point; }, [d](Vector2 v) { d->point = v; }, Vector2(2, -4), 0.5f);
    Tween::To(
        d, [d] { return d->offset; }, [d](Vector3 v) { d->offset = v; }, Vector3(1, 2, 3), 0.5f);
    Tween::ToAlpha(
        d, [d] { return d->tint; }, [d](Color c) { d->tint = c; }, 0.0f, 0.5f);
    // This tween has no target to bound its life and writes to a local by reference, so it must
    // finish before the test returns. It does so at frame 30.
    float unbound = 10.0f;
    Tween::To([&] { return unbound; }, [&](float v) { unbound = v; }, 20.0f, 0.5f)->SetEase([](float t) {
        return t * t * t;
    });
    Frames(15);
    EXPECT_NEAR(unbound, 11.25f, 1e-4f); // the custom curve: 10 + 10 * 0.5^3
    Frames(15);
    EXPECT_EQ(d->point, Vector2(2, -4));
    EXPECT_EQ(d->offset, Vector3(1, 2, 3));
    EXPECT_EQ(d->tint, Color(1, 0, 0, 0)); // only the alpha faded
    EXPECT_EQ(unbound, 20.0f);
}

TEST_F(TweenTimeline, TweensAdvanceInCreationOrder) {
    Dial* d = MakeDial();
    TweenValue(d, 1.0f, 1.0f);
    // In the last frame the first tween writes 1 and this one then writes 2. Updating in the
    // opposite order would leave 1.
    TweenValue(d, 2.0f, 1.0f); // writes after the first each frame
    Frames(60);
    EXPECT_EQ(d->value, 2.0f);
}

TEST_F(TweenTimeline, MissingTargetOrAccessorIsAnErrorNotACrash) {
    LogCapture log;
    EXPECT_FALSE(Tweens::DOMove(nullptr, {1, 0, 0}, 1.0f).IsActive());
    EXPECT_FALSE(Tween::To(
                     nullptr, std::function<float()>{}, [](float) {}, 1.0f, 1.0f)
                     .IsActive());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

} // namespace
