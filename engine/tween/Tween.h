#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenHandle;
class TweenManager;
class Transform;

/// Restart jumps back to the start each loop, Yoyo plays every other loop
/// backwards, Incremental starts each loop where the last one ended.
enum class LoopType { Restart, Yoyo, Incremental };
/// Shortest turns the short way round (350° → 10° passes 0°); Beyond360
/// lerps the Euler numbers, so 0° → 360° is a full turn.
enum class RotateMode { Shortest, Beyond360 };
enum class PathType { Linear, CatmullRom };

/// Four floats: every tweened value packs into one.
struct TweenValue {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    static TweenValue Of(float f) { return {{f, 0.0f, 0.0f, 0.0f}}; }
    static TweenValue Of(Vector2 a) { return {{a.x, a.y, 0.0f, 0.0f}}; }
    static TweenValue Of(Vector3 a) { return {{a.x, a.y, a.z, 0.0f}}; }
    static TweenValue Of(Color c) { return {{c.r, c.g, c.b, c.a}}; }
    static TweenValue Of(Quaternion q) { return {{q.x, q.y, q.z, q.w}}; }
    Vector2 AsVector2() const { return {v[0], v[1]}; }
    Vector3 AsVector3() const { return {v[0], v[1], v[2]}; }
    Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }
    Quaternion AsQuaternion() const { return {v[0], v[1], v[2], v[3]}; }
};

/// One tween or sequence. Owned and pooled by the world's TweenManager; game
/// code holds a TweenHandle, never this pointer, because the object is
/// reused once the tween dies.
class Tween {
public:
    /// A tween of any value through a getter and a setter. `target` names the
    /// tween for Tweens::Kill / IsTweening and bounds its life (null: unbound).
    static TweenHandle To(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                          float endValue, float duration);
    static TweenHandle To(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                          Vector2 endValue, float duration);
    static TweenHandle To(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                          Vector3 endValue, float duration);
    static TweenHandle To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                          Color endValue, float duration);
    /// Unbound: nothing kills it but its handle (defined in TweenHandle.h).
    template <class G, class S, class V> static TweenHandle To(G&& getter, S&& setter, V endValue, float duration);
    /// Only the alpha of a colour: the fade of anything coloured.
    static TweenHandle ToAlpha(Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                               float endAlpha, float duration);

    /// What a tween writes and how it moves there.
    enum class Property : std::uint8_t {
        Custom,
        Position,
        LocalPosition,
        AnchoredPosition,
        Rotation,
        LocalRotation,
        LocalScale
    };
    enum class Motion : std::uint8_t { Lerp, Jump, Shake, Path, Sequence };
    static constexpr std::uint8_t AllAxes = 0xF;

    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

private:
    friend class TweenManager;
    friend class TweenHandle;
    friend class SequenceHandle;
    friend class Tweens;
    friend struct TransformTween;

    /// A child of a sequence: a tween, or a callback when `tween` is null.
    struct Entry {
        Tween* tween = nullptr;
        double start = 0, end = 0;
        std::function<void()> callback;
    };

    /// A new tween of the current world, bound to `target` unless it is null.
    static Tween* New(Object* target, float duration);
    static TweenHandle Generic(Object* target, bool ready, std::function<TweenValue()> get,
                               std::function<void(TweenValue)> set, TweenValue end, float duration);

    // Life ----------------------------------------------------------------
    void Bind(Object* target);
    bool Alive() const { return !killed && (!bound || TargetAlive()); }
    /// The target, and for a component its game object: Destroy marks only
    /// the object it is given until the end of the frame, and a tween must
    /// stop at once.
    bool TargetAlive() const { return IsAlive(target.get()) && (!owner.LifeBlock() || IsAlive(owner.get())); }
    /// The whole length: delay and every loop (infinite for endless loops).
    double FullDuration() const;
    void Reset();

    // Playback (Tween.cpp) ------------------------------------------------------
    /// Plays to `total` seconds since the tween began (its delay included),
    /// firing callbacks on the way. `finish` treats it as its end, for
    /// Complete on endless loops. `silent` rewinds without callbacks.
    void Goto(double total, bool finish = false, bool silent = false);
    /// Jumps to the end, fires OnComplete and kills it.
    void Complete();
    /// Reads the start values; false when the target is gone.
    bool Capture();
    void Render(int loop, float fraction);
    TweenValue Read() const;
    void Write(TweenValue value);
    Transform* TargetTransform() const;

    // Motions (TweenMotions.cpp) ----------------------------------------------------
    void BuildShake();
    void BuildPath();
    Vector3 ShakeOffset(float fraction) const;
    Vector3 PathPoint(float fraction) const;
    Vector3 PathAt(float segments) const;

    // Sequences (TweenSequence.cpp) -------------------------------------------------
    /// `atEnd`: `to` is the end of a loop, not the start of the next.
    void PlaySequence(double from, double to, bool silent, bool atEnd);
    void PlayLoop(int loop, double from, double to, bool silent);
    void Pass(double from, double to, bool silent);
    void Rewind();
    void AddEntry(Entry entry);

    TweenManager* manager = nullptr;
    std::uint32_t generation = 1;

    Ref<Object> target;
    Ref<Object> owner; // the target's game object, when the target is a component
    bool bound = false; // dies with `target`
    bool started = false; // start values captured, OnStart fired
    bool completed = false;
    bool killed = false;
    bool paused = false;
    bool inSequence = false; // driven by its sequence, not by the manager
    bool relative = false;
    bool unscaled = false;
    bool completing = false;

    Motion motion = Motion::Lerp;
    Property property = Property::Custom;
    RotateMode rotateMode = RotateMode::Beyond360;
    std::uint8_t axes = AllAxes; // components written; others are left as they are

    double duration = 0, delay = 0;
    double elapsed = 0; // since creation, delay included
    double lastTotal = -1; // where the last Goto left it; < 0 before the first
    int loops = 1; // -1: endless
    LoopType loopType = LoopType::Restart;

    Ease ease = DefaultEase;
    float easeAmplitude = -1.0f, easePeriod = 0.0f;
    std::function<float(float)> customEase;

    TweenValue startValue, endValue, endSetting; // endSetting: as given (maybe relative)
    std::function<TweenValue()> getter;
    std::function<void(TweenValue)> setter;

    // Jump: height and count; shake: strength, vibrato, randomness, fade-out.
    float jumpHeight = 0;
    int jumpCount = 1;
    Vector3 shakeStrength;
    int shakeVibrato = 10;
    float shakeRandomness = 90;
    bool shakeFadeOut = true;
    PathType pathType = PathType::Linear;
    std::vector<Vector3> points; // shake offsets, or path points from the start
    std::vector<float> pathLengths; // cumulative arc length at each path sample

    std::vector<Entry> entries; // sequence children by start time
    double lastInsertStart = 0; // where Join puts the next child

    std::function<void()> onStart, onUpdate, onComplete, onKill;
};

} // namespace engine
