#pragma once

namespace engine {

/// Shapes of a tween's progress. Every curve maps 0 to 0 and 1 to 1, except
/// the flash family with an even flash count, which ends back on 0.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;
/// Back's overshoot; Elastic's amplitude is 1 unless set.
inline constexpr float DefaultOvershoot = 1.70158f;

/// Eased progress for `t` in [0, 1].
/// `amplitude`: Back's overshoot, Elastic's amplitude, the flash count of the
/// flash family (rounded, at least 1). `period`: Elastic's period (0 picks
/// 0.3, or 0.45 for InOutElastic); for the flash family how the flashes ease,
/// from -1 (out) through 0 (linear) to 1 (in).
/// A negative amplitude picks the ease's own default.
/// The flash family alternates n times between 0 and 1: Flash evenly spaced,
/// InFlash slow then quickening, OutFlash quick then slowing, InOutFlash slow
/// at both ends; an odd n ends on 1, an even n on 0.
float EaseValue(Ease ease, float t, float amplitude = -1.0f, float period = 0.0f);

/// The ease's amplitude when none is given.
float DefaultAmplitude(Ease ease);

/// Name as written in code, "OutBack".
const char* ToString(Ease ease);

} // namespace engine
