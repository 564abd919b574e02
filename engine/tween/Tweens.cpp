/*
 * Turns each shortcut call into a filled-in Tween and hands back a handle; the value is written to
 * the target later, when the tween plays. The transform shortcuts pass a name, a property and an
 * axis mask to a helper in TransformTween, which makes the tween through Make and then adds the
 * settings its kind of motion needs. Make can refuse a target, so the helpers reach the tween
 * through its handle and leave an empty one alone. DelayedCall and Sequence make their tweens
 * directly, with no target. Kill and IsTweening pass the question to the manager of the current
 * world.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// A whole value is written as it is; a single axis is merged into the current one.
constexpr std::uint8_t AxisX = 1, AxisY = 2, AxisZ = 4, Whole = Tween::AllAxes;
} // namespace

// One place that checks the target and fills in a transform tween.
struct TransformTween {
    // `what` is the public shortcut's name and only appears in the log. A refused target gives an
    // empty handle, and no tween is made.
    static TweenHandle Make(const char* what, Transform* t, Tween::Property property, Tween::Motion motion,
                            TweenValue end, float duration, std::uint8_t axes = Tween::AllAxes) {
        if (!IsAlive(t)) {
            Debug::LogError(std::string("Tweens.") + what + ": the target is null or destroyed");
            return {};
        }
        Tween* tw = Tween::New(t, duration);
        tw->property = property;
        tw->motion = motion;
        tw->endSetting = end;
        tw->axes = axes;
        return TweenHandle(tw);
    }
    // Callers must test the result, since Make may have returned an empty handle.
    static Tween* Of(const TweenHandle& h) { return h.Resolve(); }

    using P = Tween::Property;
    using M = Tween::Motion;

    // `axes` tells which components of `end` count.
    static TweenHandle Move(const char* what, Transform* t, P property, Vector3 end, float d, std::uint8_t axes) {
        return Make(what, t, property, M::Lerp, TweenValue::Of(end), d, axes);
    }

    static TweenHandle Rotate(const char* what, Transform* t, P property, Vector3 end, float d, RotateMode mode) {
        TweenHandle h = Make(what, t, property, M::Lerp, TweenValue::Of(end), d, Whole);
        if (Tween* tw = Of(h)) tw->rotateMode = mode;
        return h;
    }

    static TweenHandle Jump(const char* what, Transform* t, P property, Vector3 end, float power, int jumps, float d) {
        TweenHandle h = Make(what, t, property, M::Jump, TweenValue::Of(end), d);
        if (Tween* tw = Of(h)) {
            tw->jumpHeight = power;
            // Zero or negative counts become one hop.
            tw->jumpCount = std::max(1, jumps);
        }
        return h;
    }

    // There is no end value to give: BuildShake works out offsets from the start out of these
    // settings, and its last offset is zero.
    static TweenHandle Shake(const char* what, Transform* t, P property, float d, Vector3 strength, int vibrato,
                             float randomness, bool fadeOut) {
        TweenHandle h = Make(what, t, property, M::Shake, {}, d);
        if (Tween* tw = Of(h)) {
            tw->shakeStrength = strength;
            // BuildShake multiplies this by the duration and rounds: 10 over half a second gives 5
            // shakes, held as 7 points with the zero at each end.
            tw->shakeVibrato = std::max(1, vibrato);
            // BuildShake turns each shake by a random angle between minus and plus this value, so
            // 180 already reaches every direction around the axis.
            tw->shakeRandomness = std::clamp(randomness, 0.0f, 180.0f);
            tw->shakeFadeOut = fadeOut;
            // Rotation shakes work on the quaternion, so the end is exactly the start.
            if (property == P::LocalRotation) tw->rotateMode = RotateMode::Shortest;
        }
        return h;
    }

    static TweenHandle Path(const char* what, Transform* t, P property, std::vector<Vector3> waypoints, float d,
                            PathType type) {
        // Checked before Make, so a refused path leaves no tween behind. It also ensures the start
        // plus at least one point, which PathAt needs to have a segment to clamp to.
        if (waypoints.empty()) {
            Debug::LogError(std::string("Tweens.") + what + ": a path needs at least one point");
            return {};
        }
        TweenHandle h = Make(what, t, property, M::Path, {}, d);
        if (Tween* tw = Of(h)) {
            tw->pathType = type;
            tw->points.clear();
            // BuildPath overwrites this slot with the real start and, for a relative tween,
            // offsets only the points after it. Three waypoints therefore make four points and
            // three segments.
            tw->points.push_back(Vector3::zero()); // the start, read when it starts
            tw->points.insert(tw->points.end(), waypoints.begin(), waypoints.end());
        }
        return h;
    }
};

using P = Tween::Property;
using TT = TransformTween;

TweenHandle Tweens::DOMove(Transform* t, Vector3 e, float d) { return TT::Move("DOMove", t, P::Position, e, d, Whole); }
TweenHandle Tweens::DOMoveX(Transform* t, float e, float d) {
    return TT::Move("DOMoveX", t, P::Position, {e, 0, 0}, d, AxisX);
}
// The zeros only fill the vector: moving to y = 5 passes (0, 5, 0) with AxisY, and x and z stay as
// they are.
TweenHandle Tweens::DOMoveY(Transform* t, float e, float d) {
    return TT::Move("DOMoveY", t, P::Position, {0, e, 0}, d, AxisY);
}
TweenHandle Tweens::DOMoveZ(Transform* t, float e, float d) {
    return TT::Move("DOMoveZ", t, P::Position, {0, 0, e}, d, AxisZ);
}
TweenHandle Tweens::DOLocalMove(Transform* t, Vector3 e, float d) {
    return TT::Move("DOLocalMove", t, P::LocalPosition, e, d, Whole);
}
TweenHandle Tweens::DOLocalMoveX(Transform* t, float e, float d) {
    return TT::Move("DOLocalMoveX", t, P::LocalPosition, {e, 0, 0}, d, AxisX);
}
TweenHandle Tweens::DOLocalMoveY(Transform* t, float e, float d) {
    return TT::Move("DOLocalMoveY", t, P::LocalPosition, {0, e, 0}, d, AxisY);
}
TweenHandle Tweens::DOLocalMoveZ(Transform* t, float e, float d) {
    return TT::Move("DOLocalMoveZ", t, P::LocalPosition, {0, 0, e}, d, AxisZ);
}
// The RectTransform is passed on as a Transform, so it goes through the same target check in Make.
TweenHandle Tweens::DOAnchorPos(RectTransform* t, Vector2 e, float d) {
    return TT::Move("DOAnchorPos", t, P::AnchoredPosition, e, d, Whole);
}
TweenHandle Tweens::DOAnchorPosX(RectTransform* t, float e, float d) {
    return TT::Move("DOAnchorPosX", t, P::AnchoredPosition, {e, 0, 0}, d, AxisX);
}
TweenHandle Tweens::DOAnchorPosY(RectTransform* t, float e, float d) {
    return TT::Move("DOAnchorPosY", t, P::AnchoredPosition, {0, e, 0}, d, AxisY);
}

TweenHandle Tweens::DORotate(Transform* t, Vector3 e, float d, RotateMode mode) {
    return TT::Rotate("DORotate", t, P::Rotation, e, d, mode);
}
TweenHandle Tweens::DOLocalRotate(Transform* t, Vector3 e, float d, RotateMode mode) {
    return TT::Rotate("DOLocalRotate", t, P::LocalRotation, e, d, mode);
}

TweenHandle Tweens::DOScale(Transform* t, Vector3 e, float d) {
    return TT::Move("DOScale", t, P::LocalScale, e, d, Whole);
}
TweenHandle Tweens::DOScale(Transform* t, float e, float d) {
    return TT::Move("DOScale", t, P::LocalScale, {e, e, e}, d, Whole);
}
TweenHandle Tweens::DOScaleX(Transform* t, float e, float d) {
    return TT::Move("DOScaleX", t, P::LocalScale, {e, 0, 0}, d, AxisX);
}
TweenHandle Tweens::DOScaleY(Transform* t, float e, float d) {
    return TT::Move("DOScaleY", t, P::LocalScale, {0, e, 0}, d, AxisY);
}
TweenHandle Tweens::DOScaleZ(Transform* t, float e, float d) {
    return TT::Move("DOScaleZ", t, P::LocalScale, {0, 0, e}, d, AxisZ);
}

TweenHandle Tweens::DOJump(Transform* t, Vector3 e, float power, int jumps, float d) {
    return TT::Jump("DOJump", t, P::Position, e, power, jumps, d);
}
TweenHandle Tweens::DOLocalJump(Transform* t, Vector3 e, float power, int jumps, float d) {
    return TT::Jump("DOLocalJump", t, P::LocalPosition, e, power, jumps, d);
}

// Works on the local position, so the strength's axes are those of the parent.
TweenHandle Tweens::DOShakePosition(Transform* t, float d, Vector3 s, int vibrato, float randomness, bool fadeOut) {
    return TT::Shake("DOShakePosition", t, P::LocalPosition, d, s, vibrato, randomness, fadeOut);
}
// An equal non-zero strength moves all three axes, so BuildShake picks a new turning axis for each
// shake instead of keeping to a plane's normal.
TweenHandle Tweens::DOShakePosition(Transform* t, float d, float s, int vibrato, float randomness, bool fadeOut) {
    return TT::Shake("DOShakePosition", t, P::LocalPosition, d, {s, s, s}, vibrato, randomness, fadeOut);
}
// Passing LocalRotation is also what makes Shake select RotateMode::Shortest.
TweenHandle Tweens::DOShakeRotation(Transform* t, float d, Vector3 s, int vibrato, float randomness, bool fadeOut) {
    return TT::Shake("DOShakeRotation", t, P::LocalRotation, d, s, vibrato, randomness, fadeOut);
}
TweenHandle Tweens::DOShakeRotation(Transform* t, float d, float s, int vibrato, float randomness, bool fadeOut) {
    return TT::Shake("DOShakeRotation", t, P::LocalRotation, d, {s, s, s}, vibrato, randomness, fadeOut);
}
TweenHandle Tweens::DOShakeScale(Transform* t, float d, Vector3 s, int vibrato, float randomness, bool fadeOut) {
    return TT::Shake("DOShakeScale", t, P::LocalScale, d, s, vibrato, randomness, fadeOut);
}
TweenHandle Tweens::DOShakeScale(Transform* t, float d, float s, int vibrato, float randomness, bool fadeOut) {
    return TT::Shake("DOShakeScale", t, P::LocalScale, d, {s, s, s}, vibrato, randomness, fadeOut);
}

TweenHandle Tweens::DOPath(Transform* t, std::vector<Vector3> w, float d, PathType type) {
    return TT::Path("DOPath", t, P::Position, std::move(w), d, type);
}
TweenHandle Tweens::DOLocalPath(Transform* t, std::vector<Vector3> w, float d, PathType type) {
    return TT::Path("DOLocalPath", t, P::LocalPosition, std::move(w), d, type);
}

// A tween of no length whose only work is its OnComplete, held back by the delay. It names no
// target, so Kill by target can't find it: keep the handle to cancel it, and make sure whatever
// `fn` captures is still there when it runs.
TweenHandle Tweens::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    Tween* t = Tween::New(nullptr, 0.0f);
    // A negative delay counts as none.
    t->delay = std::max(0.0f, delay);
    t->unscaled = ignoreTimeScale;
    t->onComplete = std::move(fn);
    return TweenHandle(t);
}

// Starts with no length; AddEntry stretches it to the latest end among its entries, so children
// ending at 1 and 2.5 seconds make it 2.5 long.
SequenceHandle Tweens::Sequence() {
    Tween* t = Tween::New(nullptr, 0.0f);
    t->motion = Tween::Motion::Sequence;
    return SequenceHandle(t);
}

// A null target kills nothing and returns 0, so this can't be used to clear tweens made without a
// target.
int Tweens::Kill(const Object* target, bool complete) { return TweenManager::Get().Kill(target, complete); }

// Paused tweens count unless `alsoPlaying` is set. A null target gives false.
bool Tweens::IsTweening(const Object* target, bool alsoPlaying) {
    return TweenManager::Get().IsTweening(target, alsoPlaying);
}

} // namespace engine
