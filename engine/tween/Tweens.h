#pragma once
#include <functional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class AudioSource;
class CanvasGroup;
class Object;
class RectTransform;
class Transform;
namespace ui {
class Image;
class Text;
} // namespace ui

/// The tween shortcuts and the calls that name tweens by their target.
/// Every shortcut is bound to the transform it writes: it dies with it, and
/// Kill(transform) / IsTweening(transform) find it. Start values are read
/// when a tween starts (after its delay), not when it is made. A shortcut on
/// any other kind of object is one line over Tween::To:
///     Tween::To(source, [=] { return source->volume; }, [=](float v) { source->volume = v; }, end, d);
class Tweens {
public:
    // Moves, in world space or in the parent's; the X/Y/Z forms leave the other axes alone.
    static TweenHandle DOMove(Transform* t, Vector3 endValue, float duration);
    static TweenHandle DOMoveX(Transform* t, float endValue, float duration);
    static TweenHandle DOMoveY(Transform* t, float endValue, float duration);
    static TweenHandle DOMoveZ(Transform* t, float endValue, float duration);
    static TweenHandle DOLocalMove(Transform* t, Vector3 endValue, float duration);
    static TweenHandle DOLocalMoveX(Transform* t, float endValue, float duration);
    static TweenHandle DOLocalMoveY(Transform* t, float endValue, float duration);
    static TweenHandle DOLocalMoveZ(Transform* t, float endValue, float duration);
    /// The anchored position of a UI rectangle.
    static TweenHandle DOAnchorPos(RectTransform* t, Vector2 endValue, float duration);
    static TweenHandle DOAnchorPosX(RectTransform* t, float endValue, float duration);
    static TweenHandle DOAnchorPosY(RectTransform* t, float endValue, float duration);

    /// To Euler angles in degrees.
    static TweenHandle DORotate(Transform* t, Vector3 endValue, float duration, RotateMode mode = RotateMode::Shortest);
    static TweenHandle DOLocalRotate(Transform* t, Vector3 endValue, float duration,
                                     RotateMode mode = RotateMode::Shortest);

    /// Local scale; the float form scales uniformly.
    static TweenHandle DOScale(Transform* t, Vector3 endValue, float duration);
    static TweenHandle DOScale(Transform* t, float endValue, float duration);
    static TweenHandle DOScaleX(Transform* t, float endValue, float duration);
    static TweenHandle DOScaleY(Transform* t, float endValue, float duration);
    static TweenHandle DOScaleZ(Transform* t, float endValue, float duration);

    /// Moves straight to `endValue` while hopping `numJumps` times, each hop
    /// peaking `jumpPower` above the straight line.
    static TweenHandle DOJump(Transform* t, Vector3 endValue, float jumpPower, int numJumps, float duration);
    static TweenHandle DOLocalJump(Transform* t, Vector3 endValue, float jumpPower, int numJumps, float duration);

    /// Shakes about the start and ends back on it. `strength`: the largest
    /// offset per axis (degrees for rotation; 0 keeps an axis still);
    /// `vibrato`: shakes per second; `randomness`: how far in degrees each
    /// shake turns from the exact opposite of the one before; `fadeOut`: the
    /// strength decays to 0. Randomness comes from the seeded Random.
    static TweenHandle DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                                       float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle DOShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                                       float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                                       float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle DOShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                                       float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                                    float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle DOShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                                    float randomness = 90.0f, bool fadeOut = true);

    /// From where it is through `waypoints` at an even speed; Catmull-Rom
    /// passes through every point on a smooth curve.
    static TweenHandle DOPath(Transform* t, std::vector<Vector3> waypoints, float duration,
                              PathType type = PathType::Linear);
    static TweenHandle DOLocalPath(Transform* t, std::vector<Vector3> waypoints, float duration,
                                   PathType type = PathType::Linear);

    /// Fades and colours of the UI and the volume of a sound (in engine/ui/UiTweens.cpp).
    static TweenHandle DOFade(ui::Image* image, float endValue, float duration);
    static TweenHandle DOFade(ui::Text* text, float endValue, float duration);
    static TweenHandle DOFade(CanvasGroup* group, float endValue, float duration);
    static TweenHandle DOFade(AudioSource* source, float endValue, float duration);
    static TweenHandle DOColor(ui::Image* image, Color endValue, float duration);
    static TweenHandle DOFillAmount(ui::Image* image, float endValue, float duration);

    /// Calls `fn` after `delay` seconds, by default of unscaled time.
    static TweenHandle DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);
    /// An empty sequence; place children with Append, Insert, Join …
    static SequenceHandle Sequence();

    /// Kills the tweens and sequences named by `target` (with `complete`, each
    /// jumps to its end and fires OnComplete first). Returns how many.
    static int Kill(const Object* target, bool complete = false);
    static bool IsTweening(const Object* target, bool alsoPlaying = false);
};

} // namespace engine
