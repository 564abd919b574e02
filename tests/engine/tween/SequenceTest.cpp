/*
 * Plays tween sequences frame by frame and checks when their children start and end, where they
 * leave the object and which placements are refused. Children are appended, joined or inserted
 * first, then frames are stepped and the notes left by callbacks are compared in order. A note
 * carries the frame it fired on, so "c start@15" means 0.25 s at 60 frames a second. Placing has
 * to be finished before the sequence first runs, because a started sequence takes no more
 * children.
 */
#include <gtest/gtest.h>

#include "engine/log/Debug.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::Dial;
using tweentest::Events;

namespace {

class TweenSequence : public tweentest::TweenFixture {};

TEST_F(TweenSequence, IntervalInsertAndCallbacksFireOnTheirFrames) {
    Transform* t = Object("Box");
    SequenceHandle s = Tweens::Sequence();
    s->Append(Tweens::DOMove(t, {1, 0, 0}, 0.5f)->OnStart(Note("a start"))->OnComplete(Note("a end"))); // 0 – 0.5
    s->AppendInterval(0.5f); // – 1.0
    s->AppendCallback(Note("first callback")); // 1.0
    s->Append(Tweens::DOMove(t, {1, 2, 0}, 0.5f)->OnStart(Note("b start"))->OnComplete(Note("b end"))); // 1.0 – 1.5
    // Insert counts its time from the start of the sequence, not from the last child. This tween
    // runs from 0.25 to 0.75, inside what is already there, so the duration stays 1.5.
    s->Insert(0.25f, Tweens::DOScale(t, 2.0f, 0.5f)->OnStart(Note("c start"))->OnComplete(Note("c end")));
    s->InsertCallback(0.75f, Note("second callback"));
    s->OnComplete(Note("sequence end"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);

    Frames(59);
    EXPECT_EQ(t->position(), Vector3(1, 0, 0)); // b has not started: the manager does not drive it
    Frames(31);
    // At one frame, children go in start order: c (from 0.25) ends before the callback at 0.75.
    EXPECT_EQ(events, (Events{"a start@1", "c start@15", "a end@30", "c end@45", "second callback@45",
                              "first callback@60", "b start@60", "b end@90", "sequence end@90"}));
    EXPECT_EQ(t->position(), Vector3(1, 2, 0));
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequence, JoinStartsWithThePreviousChild) {
    Transform* t = Object("Box");
    SequenceHandle s = Tweens::Sequence();
    s->AppendInterval(0.5f);
    s->Append(Tweens::DOMoveX(t, 2.0f, 1.0f)->OnStart(Note("x")));
    // Join takes the start time of the child before it: y runs from 0.5 to 1.0 beside x, which
    // ends at 1.5 and so still sets the duration.
    s->Join(Tweens::DOMoveY(t, 3.0f, 0.5f)->OnStart(Note("y")));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Frames(90);
    EXPECT_EQ(events, (Events{"x@30", "y@30"}));
    EXPECT_EQ(t->position(), Vector3(2, 3, 0));
}

TEST_F(TweenSequence, LoopsRestartOrYoyoTheWholeSequence) {
    struct Case {
        const char* name;
        LoopType type;
        Vector3 at125; // 1.25 s in: a quarter into the second loop
        Vector3 last;
    };
    const Case cases[] = {
        // Restarting puts the later child back to its start too (y = 0).
        {"restart", LoopType::Restart, {0.5f, 0, 0}, {1, 1, 0}},
        // Backwards, y undoes first while x waits at its end.
        {"yoyo", LoopType::Yoyo, {1, 0.5f, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = Object(c.name);
        int callbacks = 0;
        SequenceHandle s = Tweens::Sequence();
        // Linear easing makes half the time half the way, so the expected positions can be read
        // off directly.
        s->Append(Tweens::DOMoveX(t, 1.0f, 0.5f)->SetEase(Ease::Linear));
        s->Append(Tweens::DOMoveY(t, 1.0f, 0.5f)->SetEase(Ease::Linear));
        s->InsertCallback(0.5f, [&] { ++callbacks; });
        s->SetLoops(2, c.type);
        // Frame 75 is 0.25 s into the second loop. Restart is at 0.25 in the sequence, with x half
        // way; yoyo has come back from 1.0 to 0.75, with y half undone.
        Frames(75);
        EXPECT_NEAR(t->position().x, c.at125.x, 1e-4f);
        EXPECT_NEAR(t->position().y, c.at125.y, 1e-4f);
        // Reaches 2 s, the end of both loops, so the callback no longer needs the local counter it
        // refers to.
        Frames(45);
        EXPECT_EQ(t->position(), c.last);
        EXPECT_EQ(callbacks, 2); // once per loop, whichever way it plays
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(TweenSequence, CompletingAnEndlessSequenceEndsItsCurrentLoop) {
    Transform* t = Object("Box");
    SequenceHandle s = Tweens::Sequence();
    s->Append(Tweens::DOMoveX(t, 2.0f, 1.0f));
    s->SetLoops(-1)->OnComplete(Note("complete"));
    Frames(75);
    // An endless sequence has no last loop to jump to, so the current one, a quarter through, is
    // taken to its end and x lands on 2.
    s.Complete();
    EXPECT_EQ(t->position().x, 2.0f);
    EXPECT_EQ(events, (Events{"complete@75"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequence, NestedSequenceAndDelayKeepTheirTimes) {
    Dial* d = MakeDial();
    SequenceHandle inner = Tweens::Sequence();
    inner->Append(TweenValue(d, 1.0f, 0.5f)->OnStart(Note("inner move")));
    inner->AppendCallback(Note("inner callback"));
    SequenceHandle outer = Tweens::Sequence();
    outer->AppendInterval(0.25f);
    outer->Append(inner);
    // The delay moves everything by 0.5 s: outer starts at frame 30, its interval ends at 45 and
    // the inner move at 75. The inner callback shares that last frame and still comes before the
    // outer end.
    outer->SetDelay(0.5f)->OnStart(Note("outer start"))->OnComplete(Note("outer end"));
    Frames(80);
    EXPECT_EQ(events, (Events{"outer start@30", "inner move@45", "inner callback@75", "outer end@75"}));
    EXPECT_EQ(d->value, 1.0f);
}

TEST_F(TweenSequence, TargetNamesTheSequenceForKillAndBoundsItsLife) {
    Transform* t = Object("Box");
    SequenceHandle s = Tweens::Sequence();
    s->Append(Tweens::DOMoveX(t, 5.0f, 1.0f));
    s->AppendCallback(Note("late callback"));
    s->SetTarget(t)->OnKill(Note("kill"));
    EXPECT_TRUE(Tweens::IsTweening(t));
    Frames(10);
    // Passing true completes the sequence before killing it: x jumps to 5 and the callback due at
    // 1 s fires ahead of the kill note. The result counts the sequence once and not its child.
    EXPECT_EQ(Tweens::Kill(t, true), 1);
    EXPECT_EQ(t->position().x, 5.0f);
    EXPECT_EQ(events, (Events{"late callback@10", "kill@10"}));

    // Destroyed with its target: nothing more runs.
    events.clear();
    Transform* u = Object("Other");
    SequenceHandle s2 = Tweens::Sequence();
    s2->AppendInterval(0.5f);
    s2->AppendCallback(Note("never"));
    s2->SetTarget(u)->OnKill(Note("never kill"));
    Frames(10);
    Object::DestroyImmediate(u->gameObject());
    // Runs well past 0.5 s, when the callback would have been due.
    Frames(60);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(s2.IsActive());
}

TEST_F(TweenSequence, PlacingIntoAStartedSequenceOrAStartedTweenIsRefused) {
    LogCapture log;
    Dial* d = MakeDial();
    TweenHandle started = TweenValue(d, 1.0f, 1.0f);
    // One frame is enough for the tween to count as started.
    Frames(1);
    SequenceHandle s = Tweens::Sequence();
    s->Append(started);
    EXPECT_EQ(s.Duration(), 0.0f);
    // An endless child would have no end for the next one to follow, so it is refused and adds no
    // length.
    s->Append(TweenValue(d, 2.0f, 1.0f)->SetLoops(-1));
    EXPECT_EQ(s.Duration(), 0.0f);
    s->AppendInterval(1.0f);
    // Now the sequence itself has started, and it refuses both a tween and an interval; its length
    // stays 1.
    Frames(1);
    s->Append(TweenValue(d, 3.0f, 1.0f));
    s->AppendInterval(1.0f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    // One error each for the started tween, the endless tween and the two late placements.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

} // namespace
