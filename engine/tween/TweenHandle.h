#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;

/// A safe reference to a tween: once the tween has died (completed, killed,
/// or its target destroyed) every call is a no-op and the queries read
/// false, even after the pooled object was reused. Options chain:
///     Tweens::DOMove(t, end, 1)->SetDelay(0.5f)->SetEase(Ease::OutBack);
/// Options that shape the start (delay, relative) only count before it starts.
class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const { return Resolve() != nullptr; }
    /// Active and not paused.
    bool IsPlaying() const;
    /// Kills it at once (OnKill fires); with `complete` it first jumps to the end.
    void Kill(bool complete = false);
    /// Jumps to the end value, fires OnComplete, then kills it.
    void Complete();
    void Pause();
    void Play();

    /// Seconds played since the delay ended, over all loops; 0 before it starts.
    float Elapsed() const;

    TweenHandle* operator->() { return this; }

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    /// `amplitude`/`period` as in EaseValue: Back's overshoot, Elastic's
    /// amplitude and period, the flash count and its ease-in/out.
    TweenHandle& SetEase(Ease ease, float amplitude, float period = 0.0f);
    /// A custom curve from [0, 1] to eased progress.
    TweenHandle& SetEase(std::function<float(float)> curve);
    /// `loops` plays (-1: endless; 0 counts as 1).
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// The end value is an offset from the start value.
    TweenHandle& SetRelative(bool value = true);
    /// True: advanced by unscaled time, so it runs at time scale 0.
    TweenHandle& SetUpdate(bool ignoreTimeScale);
    TweenHandle& OnStart(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    TweenHandle& OnComplete(std::function<void()> fn);
    /// Fires when the tween dies by completion or a kill, never when it dies
    /// because its target was destroyed (the callback would see a dead object).
    TweenHandle& OnKill(std::function<void()> fn);

    bool operator==(const TweenHandle& other) const = default;

protected:
    friend class Tween;
    friend class Tweens;
    friend struct TransformTween;
    friend class SequenceHandle;
    explicit TweenHandle(Tween* t);
    /// The live tween, or null once it died or its world went.
    Tween* Resolve() const;

    Tween* tween = nullptr;
    std::uint32_t generation = 0;
    std::uint64_t worldId = 0;
};

/// A sequence under construction and while it plays. Children are placed
/// before it starts, each with its options as they are when placed (its
/// delay and loops make its length); from then on they are driven by the
/// sequence, not on their own.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    SequenceHandle* operator->() { return this; }

    /// After everything placed so far.
    SequenceHandle& Append(TweenHandle child);
    /// Starting together with the tween placed last.
    SequenceHandle& Join(TweenHandle child);
    /// At `atSeconds` from the sequence's start, overlapping whatever is there.
    SequenceHandle& Insert(float atSeconds, TweenHandle child);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> fn);
    SequenceHandle& InsertCallback(float atSeconds, std::function<void()> fn);
    /// Names the sequence for Kill / IsTweening and makes it die with `target`.
    SequenceHandle& SetTarget(Object* target);
    /// Seconds of one loop.
    float Duration() const;

private:
    friend class Tweens;
    explicit SequenceHandle(Tween* t) : TweenHandle(t) {}
    /// The sequence, when it can still take children; logs why not.
    Tween* Building(const char* what) const;
    bool Place(double at, TweenHandle child, const char* what);
};

template <class G, class S, class V> TweenHandle Tween::To(G&& getter, S&& setter, V endValue, float duration) {
    return To(nullptr, std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
}

} // namespace engine
