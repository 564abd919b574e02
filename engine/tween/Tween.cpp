/*
 * Turns the time a tween has run into a value and writes it to its target. Goto does the playing:
 * it waits out the delay, has Capture fix the start values once, then passes a loop index and a
 * fraction to Render, or a time span to PlaySequence. Render eases the fraction and hands the
 * result to Write. User callbacks and setters run in the middle of this and may kill the tween, so
 * Goto asks Alive again before it goes on.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Frame times are floats summed in doubles; this absorbs their rounding so a
// 1 s tween at 60 fps ends on frame 60, not 61.
constexpr double Eps = 1e-6;

// Returns the ends untouched, because a + (b - a) * 1 need not equal b in floats: from 1e8 to 1
// the difference rounds to -1e8 and the sum is 0.
float Exact(float a, float b, float e) { return e == 1.0f ? b : (e == 0.0f ? a : a + (b - a) * e); }
} // namespace

Tween* Tween::New(Object* target, float seconds) {
    Tween* t = TweenManager::Get().Create();
    t->Bind(target);
    t->duration = std::max(0.0f, seconds);
    return t;
}

// bound stays true after the target dies, which tells a tween that lost its target from one that
// never had one. owner is cleared first so that binding again leaves no old game object behind.
void Tween::Bind(Object* object) {
    target = Ref<Object>(object);
    owner.reset();
    if (auto* c = dynamic_cast<Component*>(object)) owner = Ref<Object>(c->gameObject());
    bound = object != nullptr;
}

// Puts the fields back to their defaults for reuse, apart from manager and generation: handles
// compare generation to notice that the object has moved on. Clearing the std::functions also
// frees what they captured.
void Tween::Reset() {
    target.reset();
    owner.reset();
    bound = started = completed = killed = paused = inSequence = relative = unscaled = completing = false;
    motion = Motion::Lerp;
    property = Property::Custom;
    rotateMode = RotateMode::Beyond360;
    axes = AllAxes;
    duration = delay = elapsed = 0;
    lastTotal = -1;
    loops = 1;
    loopType = LoopType::Restart;
    ease = DefaultEase;
    easeAmplitude = -1.0f;
    easePeriod = 0.0f;
    customEase = nullptr;
    startValue = endValue = endSetting = TweenValue{};
    getter = nullptr;
    setter = nullptr;
    jumpHeight = 0;
    jumpCount = 1;
    shakeStrength = Vector3::zero();
    shakeVibrato = 10;
    shakeRandomness = 90;
    shakeFadeOut = true;
    pathType = PathType::Linear;
    points.clear(); // keeps capacity for the next user of this object
    pathLengths.clear();
    entries.clear();
    lastInsertStart = 0;
    onStart = onUpdate = onComplete = onKill = nullptr;
}

// The delay counts once, not per loop: 0.5 s of delay and 3 loops of 2 s make 6.5 s.
double Tween::FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + duration * loops;
}

// Playback -------------------------------------------------------------------------

void Tween::Goto(double total, bool finish, bool silent) {
    // PlaySequence needs the old position to know which span is being crossed. lastTotal is set
    // before callbacks run, so Elapsed is already up to date inside them.
    const double from = lastTotal;
    lastTotal = total;
    if (!finish && total + Eps < delay) {
        // Still waiting; or a parent sequence took it back before its start.
        if (!started) return;
        if (motion == Motion::Sequence)
            PlaySequence(from - delay, 0.0, true, false);
        else
            Render(0, 0.0f);
        completed = false;
        return;
    }
    if (!started) {
        // Set once, on the first Goto past the delay, so the start values are taken where the
        // target stands after the wait, not where it stood on creation.
        started = true;
        if (!Capture()) return;
        if (onStart && !silent) {
            onStart();
            if (!Alive()) return;
        }
    }
    const double local = std::max(0.0, total - delay);
    const bool done = finish || (loops >= 0 && local + Eps >= duration * loops);
    if (motion == Motion::Sequence) {
        PlaySequence(from - delay, loops >= 0 ? std::min(local, duration * loops) : local, silent, done);
    } else {
        int loop = 0;
        float fraction = 1.0f;
        if (duration <= 0) {
            loop = std::max(0, loops - 1);
        } else if (done) {
            // A finished tween shows fraction 1 of its last loop, not 0 of the next. An endless
            // one at local 4 with 2 s loops takes ceil(2 - Eps) - 1 = loop 1, the loop just
            // ending.
            loop = loops >= 0 ? loops - 1 : std::max(0, static_cast<int>(std::ceil(local / duration - Eps)) - 1);
        } else {
            // With 2 s loops, local 5 gives loop 2 and fraction 0.5.
            loop = static_cast<int>(std::floor(local / duration));
            fraction = static_cast<float>((local - loop * duration) / duration);
        }
        Render(loop, fraction);
    }
    if (!Alive()) return;
    if (silent) {
        completed = false; // rewound: it has to get to its end again
        return;
    }
    if (onUpdate) {
        onUpdate();
        if (!Alive()) return;
    }
    if (!done) {
        completed = false;
    } else if (!completed) {
        // Set before the callback and kept while the tween stays at its end, so OnComplete fires
        // once per arrival.
        completed = true;
        if (onComplete) onComplete();
    }
}

// Plays to the end but does not kill; TweenHandle::Complete does that afterwards. completing turns
// away a callback that calls Complete again from inside the Goto.
void Tween::Complete() {
    if (completing || completed || !Alive()) return;
    completing = true;
    double end = FullDuration();
    if (loops < 0) {
        // Endless: the end of the loop it is in.
        const double local = std::max(0.0, elapsed - delay);
        // With a delay of 1, 2 s loops and elapsed 6, local is 5 and the end is 1 + 2 * 3 = 7.
        end = delay + (duration > 0 ? duration * (std::floor(local / duration) + 1.0) : 0.0);
    }
    elapsed = std::max(elapsed, end);
    Goto(end, true);
    completing = false;
}

Transform* Tween::TargetTransform() const { return static_cast<Transform*>(target.get()); }

bool Tween::Capture() {
    if (bound && !TargetAlive()) return false;
    switch (motion) {
    case Motion::Sequence: return true;
    case Motion::Shake:
        startValue = Read();
        BuildShake();
        return true;
    case Motion::Path:
        startValue = Read();
        BuildPath();
        return true;
    case Motion::Jump:
    case Motion::Lerp: break;
    }
    startValue = Read();
    // The Euler setting becomes a quaternion to slerp to. A relative one is added to the current
    // angles first: 350° plus 20° gives 370°, the same orientation as 10°.
    if (rotateMode == RotateMode::Shortest && (property == Property::Rotation || property == Property::LocalRotation)) {
        Vector3 euler = endSetting.AsVector3();
        if (relative) euler += startValue.AsQuaternion().eulerAngles();
        endValue = TweenValue::Of(Quaternion::Euler(euler));
        return true;
    }
    // A masked-out axis gets its start as its end and so stays flat. For the others, start 5 and
    // setting 3 end on 8 when relative, on 3 when not.
    for (int i = 0; i < 4; ++i) {
        const float s = startValue.v[i];
        endValue.v[i] = (axes & (1u << i)) ? (relative ? s + endSetting.v[i] : endSetting.v[i]) : s;
    }
    return true;
}

void Tween::Render(int loop, float fraction) {
    // Reversed before easing, so the way back retraces the same curve: loop 1 at fraction 0.25
    // shows what loop 0 showed at 0.75.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) fraction = 1.0f - fraction;
    const float e = customEase ? customEase(fraction) : EaseValue(ease, fraction, easeAmplitude, easePeriod);
    // Counts the whole start-to-end distances to add: from 0 to 10, loop 2 runs from 20 to 30.
    const float k = loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    TweenValue out;
    switch (motion) {
    case Motion::Sequence: return;
    case Motion::Lerp:
        if (rotateMode == RotateMode::Shortest &&
            (property == Property::Rotation || property == Property::LocalRotation)) {
            const Quaternion a = startValue.AsQuaternion(), b = endValue.AsQuaternion();
            out = TweenValue::Of(e == 1.0f ? b : (e == 0.0f ? a : Quaternion::SlerpUnclamped(a, b, e)));
            break;
        }
        for (int i = 0; i < 4; ++i) {
            const float shift = (endValue.v[i] - startValue.v[i]) * k;
            out.v[i] = Exact(startValue.v[i] + shift, endValue.v[i] + shift, e);
        }
        break;
    case Motion::Jump: {
        const Vector3 shift = (endValue.AsVector3() - startValue.AsVector3()) * k;
        const Vector3 a = startValue.AsVector3() + shift, b = endValue.AsVector3() + shift;
        Vector3 p{Exact(a.x, b.x, e), Exact(a.y, b.y, e), Exact(a.z, b.z, e)};
        // One parabola per jump, 4u(1-u) peaking at 1 halfway through it.
        const float x = e * static_cast<float>(jumpCount);
        // With 2 jumps, e = 0.25 gives x = 0.5 and u = 0.5, the top of the first jump. At e = 1, u
        // is 0 and nothing is added to the end height.
        const float u = x - std::floor(x);
        p.y += jumpHeight * 4.0f * u * (1.0f - u);
        out = TweenValue::Of(p);
        break;
    }
    case Motion::Shake: {
        const Vector3 offset = ShakeOffset(Mathf::Clamp01(e));
        // Read returns a quaternion only when rotateMode is Shortest, so a rotation shake depends
        // on that mode being set.
        if (property == Property::Rotation || property == Property::LocalRotation)
            out = TweenValue::Of(startValue.AsQuaternion() * Quaternion::Euler(offset));
        else
            out = TweenValue::Of(startValue.AsVector3() + offset);
        break;
    }
    case Motion::Path: {
        // An incremental loop begins where the path ended, so the shift is last point minus first.
        // points must not be empty, even when k is 0.
        const Vector3 shift = (points.back() - points.front()) * k;
        out = TweenValue::Of(PathPoint(Mathf::Clamp01(e)) + shift);
        break;
    }
    }
    Write(out);
}

// TweenValue does not say what it holds: rotations are quaternions under Shortest and Euler angles
// otherwise. Read, Render and Write all take that from rotateMode, so it must not change once the
// start is captured. A Custom tween without a getter reads zeros.
TweenValue Tween::Read() const {
    const bool quaternion = rotateMode == RotateMode::Shortest;
    switch (property) {
    case Property::Custom: return getter ? getter() : TweenValue{};
    case Property::Position: return TweenValue::Of(TargetTransform()->position());
    case Property::LocalPosition: return TweenValue::Of(TargetTransform()->localPosition());
    case Property::AnchoredPosition:
        return TweenValue::Of(static_cast<RectTransform*>(TargetTransform())->anchoredPosition);
    case Property::Rotation:
        return quaternion ? TweenValue::Of(TargetTransform()->rotation())
                          : TweenValue::Of(TargetTransform()->eulerAngles());
    case Property::LocalRotation:
        return quaternion ? TweenValue::Of(TargetTransform()->localRotation())
                          : TweenValue::Of(TargetTransform()->localEulerAngles());
    case Property::LocalScale: return TweenValue::Of(TargetTransform()->localScale());
    }
    return {};
}

void Tween::Write(TweenValue value) {
    if (bound && !TargetAlive()) return;
    if (axes != AllAxes) {
        // Per-axis tweens leave the other axes to whoever else moves them.
        const TweenValue now = Read();
        for (int i = 0; i < 4; ++i)
            if (!(axes & (1u << i))) value.v[i] = now.v[i];
    }
    const bool quaternion = rotateMode == RotateMode::Shortest;
    switch (property) {
    case Property::Custom:
        if (setter) setter(value);
        return;
    case Property::Position: TargetTransform()->SetPosition(value.AsVector3()); return;
    case Property::LocalPosition: TargetTransform()->SetLocalPosition(value.AsVector3()); return;
    case Property::AnchoredPosition:
        static_cast<RectTransform*>(TargetTransform())->SetAnchoredPosition(value.AsVector2());
        return;
    case Property::Rotation:
        if (quaternion)
            TargetTransform()->SetRotation(value.AsQuaternion());
        else
            TargetTransform()->SetEulerAngles(value.AsVector3());
        return;
    case Property::LocalRotation:
        if (quaternion)
            TargetTransform()->SetLocalRotation(value.AsQuaternion());
        else
            TargetTransform()->SetLocalEulerAngles(value.AsVector3());
        return;
    case Property::LocalScale: TargetTransform()->SetLocalScale(value.AsVector3()); return;
    }
}

// Generic tweens ------------------------------------------------------------------------

TweenHandle Tween::Generic(Object* target, bool ready, std::function<TweenValue()> get,
                           std::function<void(TweenValue)> set, TweenValue end, float seconds) {
    // ready comes from the caller because get and set arrive as wrapping lambdas, which look
    // non-empty even around an empty function and would throw when called. If it is false, no
    // tween is created and the handle is empty.
    if (!ready) {
        Debug::LogError("Tween::To needs a getter and a setter");
        return {};
    }
    Tween* t = New(target, seconds);
    t->getter = std::move(get);
    t->setter = std::move(set);
    t->endSetting = end;
    return TweenHandle(t);
}

TweenHandle Tween::To(Object* target, std::function<float()> get, std::function<void(float)> set, float endValue,
                      float seconds) {
    const bool ready = get && set;
    return Generic(
        target, ready, [g = std::move(get)] { return TweenValue::Of(g()); },
        [s = std::move(set)](TweenValue v) { s(v.v[0]); }, TweenValue::Of(endValue), seconds);
}

TweenHandle Tween::To(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 endValue,
                      float seconds) {
    const bool ready = get && set;
    return Generic(
        target, ready, [g = std::move(get)] { return TweenValue::Of(g()); },
        [s = std::move(set)](TweenValue v) { s(v.AsVector2()); }, TweenValue::Of(endValue), seconds);
}

TweenHandle Tween::To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 endValue,
                      float seconds) {
    const bool ready = get && set;
    return Generic(
        target, ready, [g = std::move(get)] { return TweenValue::Of(g()); },
        [s = std::move(set)](TweenValue v) { s(v.AsVector3()); }, TweenValue::Of(endValue), seconds);
}

TweenHandle Tween::To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color endValue,
                      float seconds) {
    const bool ready = get && set;
    return Generic(
        target, ready, [g = std::move(get)] { return TweenValue::Of(g()); },
        [s = std::move(set)](TweenValue v) { s(v.AsColor()); }, TweenValue::Of(endValue), seconds);
}

TweenHandle Tween::ToAlpha(Object* target, std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
                           float seconds) {
    TweenHandle h = To(target, std::move(get), std::move(set), Color(0, 0, 0, endAlpha), seconds);
    // The mask 8 leaves only v[3], the alpha. The black in the end colour is never used: Capture
    // takes the start for masked-out channels and Write reads them afresh.
    if (Tween* t = h.Resolve()) t->axes = 1u << 3;
    return h;
}

} // namespace engine
