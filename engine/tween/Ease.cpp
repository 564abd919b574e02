#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float Pi = Mathf::PI;
constexpr float HalfPi = Mathf::PI * 0.5f;
constexpr float TwoPi = Mathf::PI * 2.0f;

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic after Penner: an amplitude below 1 would not reach the end value,
// so it is raised to 1; `s` shifts the sine so it passes 0 at the ends.
float ElasticShift(float& a, float p) {
    if (a < 1.0f) {
        a = 1.0f;
        return p / 4.0f;
    }
    return p / TwoPi * std::asin(1.0f / a);
}

float InElastic(float t, float a, float p) {
    float s = ElasticShift(a, p);
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TwoPi / p));
}

float OutElastic(float t, float a, float p) {
    float s = ElasticShift(a, p);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TwoPi / p) + 1.0f;
}

float InOutElastic(float t, float a, float p) {
    float s = ElasticShift(a, p);
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TwoPi / p);
    return 0.5f * a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TwoPi / p) + 1.0f;
}

float InBack(float t, float s) { return t * t * ((s + 1.0f) * t - s); }
float OutBack(float t, float s) {
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}
float InOutBack(float t, float s) {
    s *= 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

float InOutPow(float t, float power) {
    if (t < 0.5f) return 0.5f * std::pow(2.0f * t, power);
    return 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, power);
}

// The flash family. The time line is cut into n equal legs that alternate
// start → end, end → start, … (so an odd n ends on the end value, an even n
// back on the start). Inside a leg the progress u is shaped by
//     f(u) = u + p·u·(u − 1)
// which is linear for p = 0, u² (eases in) for p = 1 and 1 − (1 − u)² (eases
// out) for p = −1, monotonic for every p in [−1, 1]. The variants differ in
// how the legs sit in time: Flash spaces them evenly (balanced), InFlash
// places them on t² (slow first, quickening), OutFlash on 1 − (1 − t)²
// (quick first, slowing), InOutFlash on InOutQuad (slow at both ends).
float FlashCurve(float tau, float amplitude, float period) {
    const int n = std::max(1, static_cast<int>(std::lround(amplitude)));
    const float p = Mathf::Clamp(period, -1.0f, 1.0f);
    const float x = tau * static_cast<float>(n);
    int leg = std::min(static_cast<int>(std::floor(x)), n - 1);
    leg = std::max(leg, 0);
    const float u = x - static_cast<float>(leg);
    const float shaped = u + p * u * (u - 1.0f);
    return leg % 2 == 0 ? shaped : 1.0f - shaped;
}

bool IsFlash(Ease e) { return e == Ease::Flash || e == Ease::InFlash || e == Ease::OutFlash || e == Ease::InOutFlash; }

} // namespace

float DefaultAmplitude(Ease ease) {
    switch (ease) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack: return DefaultOvershoot;
    default: return 1.0f;
    }
}

float EaseValue(Ease ease, float t, float amplitude, float period) {
    if (amplitude < 0.0f) amplitude = DefaultAmplitude(ease);
    if (t <= 0.0f) return 0.0f;
    if (IsFlash(ease)) {
        t = std::min(t, 1.0f);
        float tau = t;
        if (ease == Ease::InFlash)
            tau = t * t;
        else if (ease == Ease::OutFlash)
            tau = t * (2.0f - t);
        else if (ease == Ease::InOutFlash)
            tau = t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        return FlashCurve(tau, amplitude, period);
    }
    if (t >= 1.0f) return 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * HalfPi);
    case Ease::OutSine: return std::sin(t * HalfPi);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(Pi * t));
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - u * u;
    case Ease::InOutQuad: return InOutPow(t, 2.0f);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - u * u * u;
    case Ease::InOutCubic: return InOutPow(t, 3.0f);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0f - u * u * u * u;
    case Ease::InOutQuart: return InOutPow(t, 4.0f);
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1.0f - u * u * u * u * u;
    case Ease::InOutQuint: return InOutPow(t, 5.0f);
    case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, 10.0f - 20.0f * t);
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - u * u);
    case Ease::InOutCirc:
        return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                        : 0.5f * (std::sqrt(1.0f - 4.0f * u * u) + 1.0f);
    case Ease::InElastic: return InElastic(t, amplitude, period > 0.0f ? period : 0.3f);
    case Ease::OutElastic: return OutElastic(t, amplitude, period > 0.0f ? period : 0.3f);
    case Ease::InOutElastic: return InOutElastic(t, amplitude, period > 0.0f ? period : 0.45f);
    case Ease::InBack: return InBack(t, amplitude);
    case Ease::OutBack: return OutBack(t, amplitude);
    case Ease::InOutBack: return InOutBack(t, amplitude);
    case Ease::InBounce: return 1.0f - OutBounce(u);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    default: return t;
    }
}

const char* ToString(Ease ease) {
    static constexpr const char* names[] = {
        "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InElastic", "OutElastic", "InOutElastic",
        "InBack", "OutBack", "InOutBack",
        "InBounce", "OutBounce", "InOutBounce",
        "Flash", "InFlash", "OutFlash", "InOutFlash",
    };
    auto i = static_cast<std::size_t>(ease);
    return i < std::size(names) ? names[i] : "?";
}

} // namespace engine
