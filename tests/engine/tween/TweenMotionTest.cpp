/*
 * Follows the paths that jump, rotation, shake, path and anchored-position tweens take, not just
 * where they finish. Each case builds an object, starts a tween and steps the frame loop by hand,
 * 60 frames to the second, reading the property back between steps. Linear easing, where it is
 * set, makes progress after n frames a plain fraction of the duration. Ends that must be hit
 * without rounding are compared for equality.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/time/Random.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {

class TweenMotion : public tweentest::TweenFixture {};

TEST_F(TweenMotion, JumpPeaksAtItsHeightAboveTheStraightLine) {
    struct Case {
        const char* name;
        Vector3 from, to;
        float height;
        int jumps;
    };
    const Case cases[] = {
        {"level, two hops", {0, 0, 0}, {4, 0, 0}, 2.0f, 2},
        {"uphill, one hop", {0, 1, 0}, {2, 3, -2}, 1.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = Object(c.name, c.from);
        // Linear easing keeps x and z on the straight line, so the extra y is the only departure
        // to measure. Uphill at frame 30 the line is at y 2, and a peak of 1.5 puts the object at
        // 3.5.
        Tweens::DOJump(t, c.to, c.height, c.jumps, 1.0f)->SetEase(Ease::Linear);
        float highest = 0.0f;
        for (int frame = 1; frame <= 60; ++frame) {
            Frames(1);
            const float along = static_cast<float>(frame) / 60.0f;
            const Vector3 line = Vector3::LerpUnclamped(c.from, c.to, along);
            EXPECT_NEAR(t->position().x, line.x, 1e-4f);
            EXPECT_NEAR(t->position().z, line.z, 1e-4f);
            const float above = t->position().y - line.y;
            EXPECT_GE(above, -1e-4f);
            highest = std::max(highest, above);
            // Two hops touch the line at frames 30 and 60, one hop only at 60. A jump count must
            // divide 60, or the integer division would pick a frame that is not a landing.
            if (frame % (60 / c.jumps) == 0) {
                EXPECT_NEAR(above, 0.0f, 1e-4f) << "lands between hops";
            }
        }
        EXPECT_NEAR(highest, c.height, 1e-3f);
        EXPECT_EQ(t->position(), c.to);
    }
}

TEST_F(TweenMotion, ShortestRotationFrom350To10TurnsTwentyDegreesThroughZero) {
    Transform* t = Object("Dial");
    t->SetLocalEulerAngles({0, 350, 0});
    Tweens::DOLocalRotate(t, {0, 10, 0}, 1.0f)->SetEase(Ease::Linear);
    float turned = 0.0f;
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        // The signed turn from 350 has no break where the raw angle wraps: 355 reads as 5 and 10
        // reads as 20. Turning the long way would read negative and fail the next check.
        const float now = Mathf::DeltaAngle(350.0f, t->localEulerAngles().y);
        EXPECT_GE(now, turned - 1e-3f) << "frame " << frame; // always forwards, never back through 180
        EXPECT_LE(now, 20.0f + 1e-3f);
        turned = now;
        if (frame == 30) {
            EXPECT_NEAR(Mathf::DeltaAngle(0.0f, t->localEulerAngles().y), 0.0f, 1e-2f);
        }
    }
    EXPECT_NEAR(turned, 20.0f, 1e-2f);
}

TEST_F(TweenMotion, Beyond360LerpsTheEulerNumbers) {
    Transform* t = Object("Spinner");
    Tweens::DORotate(t, {0, 360, 0}, 1.0f, RotateMode::Beyond360)->SetEase(Ease::Linear);
    // Stops at 270 degrees because a full turn is the same orientation as none, so the angle read
    // back could not tell 360 from 0.
    for (int quarter = 1; quarter <= 3; ++quarter) {
        Frames(15);
        EXPECT_NEAR(t->eulerAngles().y, 90.0f * static_cast<float>(quarter), 1e-2f);
    }
    // The same end by the shortest way does not move at all.
    Transform* u = Object("Still");
    Tweens::DORotate(u, {0, 360, 0}, 1.0f)->SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(Quaternion::Angle(u->rotation(), Quaternion::identity()), 0.0f, 1e-2f);
}

// How far the shaken property is from where it started.
struct ShakeKind {
    const char* name;
    TweenHandle (*shake)(Transform*, bool fadeOut);
    float (*away)(const Transform*);
    // The largest value expected from away, in the same unit: distance for position and scale,
    // degrees for rotation.
    float strength;
};

const Vector3 ShakeStart{1, 2, 3};
const Quaternion ShakeTurn = Quaternion::Euler(0, 30, 0);

const ShakeKind ShakeKinds[] = {
    {"position", [](Transform* t, bool f) { return Tweens::DOShakePosition(t, 1.0f, 0.5f, 10, 90.0f, f); },
     [](const Transform* t) { return Vector3::Distance(t->localPosition(), ShakeStart); }, 0.5f},
    {"rotation", [](Transform* t, bool f) { return Tweens::DOShakeRotation(t, 1.0f, Vector3(0, 0, 20), 10, 90.0f, f); },
     [](const Transform* t) { return Quaternion::Angle(t->localRotation(), ShakeTurn); }, 20.0f},
    {"scale", [](Transform* t, bool f) { return Tweens::DOShakeScale(t, 1.0f, 0.5f, 10, 90.0f, f); },
     [](const Transform* t) { return Vector3::Distance(t->localScale(), Vector3::one()); }, 0.5f},
};

TEST_F(TweenMotion, ShakeMovesWithinItsStrengthAndReturnsToTheStart) {
    for (const ShakeKind& k : ShakeKinds)
        for (bool fadeOut : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (fadeOut ? " fading" : " steady"));
            Transform* t = Object(k.name);
            t->SetLocalPosition(ShakeStart);
            t->SetLocalRotation(ShakeTurn);
            k.shake(t, fadeOut)->SetEase(Ease::Linear);
            // Largest departures in frames 1 to 15 and 45 to 59. With strength 0.5 the early one
            // must pass 0.25; the late one must stay below 0.25 when fading and pass it when
            // steady.
            float early = 0.0f, late = 0.0f;
            for (int frame = 1; frame < 60; ++frame) {
                Frames(1);
                const float away = k.away(t);
                EXPECT_LE(away, k.strength * 1.01f);
                if (frame <= 15) early = std::max(early, away);
                if (frame >= 45) late = std::max(late, away);
            }
            EXPECT_GT(early, 0.5f * k.strength);
            if (fadeOut) {
                EXPECT_LT(late, 0.5f * k.strength);
            } else {
                EXPECT_GT(late, 0.5f * k.strength);
            }
            // Frame 60 is kept out of the loop because the offset must be gone by then. Comparing
            // all three properties also catches a shake that disturbs one it was not asked to
            // move.
            Frames(1);
            EXPECT_EQ(t->localPosition(), ShakeStart);
            EXPECT_EQ(t->localRotation(), ShakeTurn);
            EXPECT_EQ(t->localScale(), Vector3::one());
        }
}

TEST_F(TweenMotion, ShakeIsTheSameForTheSameSeed) {
    auto run = [&](std::uint64_t seed) {
        // Seeding comes before the tween is made, so whatever it draws, at creation or later,
        // follows from the seed. The 0.5 s shake ends within the 30 frames and cannot draw during
        // the next run.
        Random::InitState(seed);
        Transform* t = Object("Shaken");
        Tweens::DOShakePosition(t, 0.5f, Vector3(1, 1, 0));
        std::vector<Vector3> path;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            path.push_back(t->position());
            EXPECT_EQ(t->position().z, 0.0f); // no strength on z, no motion on z
        }
        return path;
    };
    const auto first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(TweenMotion, PathRunsThroughItsPointsAtAnEvenSpeed) {
    Transform* t = Object("Walker");
    // Legs of 1, 1 and 2: a quarter of the time per unit leg.
    Tweens::DOPath(t, {{1, 0, 0}, {1, 1, 0}, {3, 1, 0}}, 1.0f)->SetEase(Ease::Linear);
    // The legs total 4 units in 60 frames, so 15 frames cover one unit. Giving each leg equal
    // time, 20 frames, would only reach x 0.75 at the first stop.
    const Vector3 expected[] = {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}};
    for (const Vector3& at : expected) {
        Frames(15);
        EXPECT_TRUE((t->position() - at).magnitude() < 1e-4f) << t->position().x << ", " << t->position().y;
    }
}

TEST_F(TweenMotion, SmoothPathPassesEveryPointAndEndsOnTheLast) {
    Transform* t = Object("Walker", {5, 0, 0});
    const std::vector<Vector3> points{{1, 0, 0}, {1, 2, 0}, {3, 2, 1}};
    Tweens::DOLocalPath(t, points, 3.0f, PathType::CatmullRom)->SetRelative()->SetEase(Ease::Linear);
    std::vector<float> closest(points.size(), 1e9f);
    float offLine = 0.0f;
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        const Vector3 p = t->localPosition() - Vector3(5, 0, 0);
        for (std::size_t i = 0; i < points.size(); ++i)
            closest[i] = std::min(closest[i], Vector3::Distance(p, points[i]));
        // Distance from the first straight leg, (0,0,0) to (1,0,0), while on it.
        if (p.x < 1.0f) offLine = std::max(offLine, std::sqrt(p.y * p.y + p.z * p.z));
    }
    // Frames need not land on a point. The straight legs add up to about 5.24 units over 180
    // frames, some 0.03 a frame, so the nearest sample should be roughly half that away.
    for (float d : closest)
        EXPECT_LT(d, 0.03f);
    EXPECT_GT(offLine, 0.01f) << "a curve, not the straight path";
    EXPECT_EQ(t->localPosition(), Vector3(8, 2, 1));
}

TEST_F(TweenMotion, AnchoredMoveWritesTheRectanglesPosition) {
    auto* rt = static_cast<RectTransform*>(RectTransform::CreateObject("Panel")->transform());
    rt->SetAnchoredPosition({10, 20});
    Tweens::DOAnchorPos(rt, {100, -50}, 0.5f);
    Frames(30);
    EXPECT_EQ(rt->anchoredPosition, Vector2(100, -50));
    // One axis each, at the same time: neither undoes the other.
    Tweens::DOAnchorPosY(rt, 30.0f, 0.5f)->SetRelative();
    // Y goes from -50 by 30 to -20 while x goes to 40. A tween that wrote back both axes from its
    // own start would undo the other.
    Tweens::DOAnchorPosX(rt, 40.0f, 0.5f);
    Frames(30);
    EXPECT_EQ(rt->anchoredPosition, Vector2(40, -20));
    EXPECT_FALSE(Tweens::IsTweening(rt));
}

} // namespace
