#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

constexpr Ease FirstFlash = Ease::Flash;

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(ToString(e));
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
    }
}

struct Worked {
    Ease ease;
    float t;
    float expected; // by hand from the curve's formula
    float amplitude = -1.0f;
    float period = 0.0f;
};

// Mostly at t = 0.25, where the In and Out halves of the InOut curves differ.
const Worked WorkedValues[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.25f, 0.0761205f}, // 1 - cos(pi/8)
    {Ease::OutSine, 0.25f, 0.3826834f}, // sin(pi/8)
    {Ease::InOutSine, 0.25f, 0.1464466f}, // (1 - cos(pi/4)) / 2
    {Ease::InQuad, 0.25f, 0.0625f},
    {Ease::OutQuad, 0.25f, 0.4375f}, // 1 - 0.75^2
    {Ease::InOutQuad, 0.25f, 0.125f}, // 2 t^2
    {Ease::InOutQuad, 0.75f, 0.875f}, // 1 - (2 - 2t)^2 / 2
    {Ease::InCubic, 0.25f, 0.015625f},
    {Ease::OutCubic, 0.25f, 0.578125f}, // 1 - 0.75^3
    {Ease::InOutCubic, 0.25f, 0.0625f}, // 4 t^3
    {Ease::InQuart, 0.25f, 0.00390625f},
    {Ease::OutQuart, 0.25f, 0.68359375f}, // 1 - 0.75^4
    {Ease::InOutQuart, 0.25f, 0.03125f}, // 8 t^4
    {Ease::InQuint, 0.25f, 0.0009765625f},
    {Ease::OutQuint, 0.25f, 0.7626953f}, // 1 - 0.75^5
    {Ease::InOutQuint, 0.25f, 0.015625f}, // 16 t^5
    {Ease::InExpo, 0.25f, 0.0055243f}, // 2^-7.5
    {Ease::OutExpo, 0.25f, 0.8232233f}, // 1 - 2^-2.5
    {Ease::InOutExpo, 0.25f, 0.015625f}, // 2^-5 / 2
    {Ease::InOutExpo, 0.75f, 0.984375f}, // 1 - 2^-5 / 2
    {Ease::InCirc, 0.25f, 0.0317542f}, // 1 - sqrt(0.9375)
    {Ease::OutCirc, 0.25f, 0.6614378f}, // sqrt(0.4375)
    {Ease::InOutCirc, 0.25f, 0.0669873f}, // (1 - sqrt(0.75)) / 2
    {Ease::InBack, 0.25f, -0.0641366f}, // t^2 (2.70158 t - 1.70158)
    {Ease::OutBack, 0.25f, 0.8174097f}, // 1 + 0.5625 (2.70158 (-0.75) + 1.70158)
    {Ease::InOutBack, 0.25f, -0.0996818f}, // s = 1.70158 * 1.525
    {Ease::InBack, 0.5f, 0.125f, 0.0f}, // no overshoot: t^3
    {Ease::InElastic, 0.25f, -0.0055243f}, // -2^-7.5 sin(-2.75 turns)
    {Ease::OutElastic, 0.25f, 0.9116117f}, // 1 + 2^-2.5 sin(7/12 turn)
    {Ease::InOutElastic, 0.25f, 0.0119694f}, // period 0.45: 0.5 * 2^-5 * sin(130 deg)
    {Ease::OutElastic, 0.25f, 1.1767767f, 1.0f, 0.5f}, // s = p/4: 1 + 2^-2.5 sin(pi/2)
    {Ease::OutElastic, 0.25f, 0.6464466f, 2.0f, 0.3f}, // s = 0.025: 1 + 2 * 2^-2.5 sin(3pi/2)
    {Ease::InBounce, 0.25f, 0.0273438f}, // 1 - OutBounce(0.75)
    {Ease::OutBounce, 0.25f, 0.4726563f}, // 7.5625 t^2
    {Ease::OutBounce, 0.5f, 0.765625f}, // second bounce
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    // The flash family: n legs alternating 0 -> 1 -> 0, each shaped by u + p u (u - 1).
    {Ease::Flash, 0.25f, 0.75f, 3.0f}, // leg 0 at u = 0.75
    {Ease::Flash, 0.5f, 0.5f, 3.0f}, // leg 1 (down) at u = 0.5
    {Ease::Flash, 0.3f, 0.88f, 4.0f, 0.5f}, // leg 1 at u = 0.2: 1 - (0.2 - 0.08)
    {Ease::Flash, 1.0f / 6.0f, 0.25f, 3.0f, 1.0f}, // eased in: u^2 at u = 0.5
    {Ease::InFlash, 0.25f, 0.125f, 2.0f}, // legs on t^2 = 0.0625
    {Ease::OutFlash, 0.25f, 0.875f, 2.0f}, // legs on 1 - (1 - t)^2 = 0.4375
    {Ease::InOutFlash, 0.25f, 0.375f, 3.0f}, // legs on InOutQuad = 0.125
    {Ease::InOutFlash, 0.25f, 0.140625f, 3.0f, 1.0f}, // u = 0.375 eased in
    {Ease::InOutFlash, 0.25f, 0.609375f, 3.0f, -1.0f}, // u = 0.375 eased out
};

TEST(TweenEase, InteriorValuesMatchWorkedNumbers) {
    for (const Worked& w : WorkedValues) {
        SCOPED_TRACE(std::string(ToString(w.ease)) + " at " + std::to_string(w.t));
        EXPECT_NEAR(EaseValue(w.ease, w.t, w.amplitude, w.period), w.expected, 2e-6f);
    }
}

TEST(TweenEase, FlashCountDecidesWhereFlashesEnd) {
    for (int i = static_cast<int>(FirstFlash); i <= static_cast<int>(Ease::InOutFlash); ++i) {
        const auto e = static_cast<Ease>(i);
        for (int n = 1; n <= 6; ++n) {
            for (float p : {-1.0f, 0.0f, 1.0f}) {
                SCOPED_TRACE(std::string(ToString(e)) + " n=" + std::to_string(n) + " p=" + std::to_string(p));
                EXPECT_EQ(EaseValue(e, 0.0f, static_cast<float>(n), p), 0.0f);
                EXPECT_EQ(EaseValue(e, 1.0f, static_cast<float>(n), p), n % 2 == 1 ? 1.0f : 0.0f);
            }
        }
    }
    // Evenly spaced: Flash touches the end value at each odd leg boundary.
    for (int k = 1; k < 5; ++k)
        EXPECT_NEAR(EaseValue(Ease::Flash, static_cast<float>(k) / 5.0f, 5.0f), k % 2 == 1 ? 1.0f : 0.0f, 1e-6f);
}

TEST(TweenEase, FlashEaseInAndOutStayBetweenTheEnds) {
    // However strongly shaped, a flash never leaves [0, 1].
    for (float p : {-1.0f, -0.5f, 0.5f, 1.0f})
        for (int i = 1; i < 100; ++i) {
            const float v = EaseValue(Ease::InOutFlash, static_cast<float>(i) / 100.0f, 4.0f, p);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
        }
}

} // namespace
