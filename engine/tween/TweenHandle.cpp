/*
 * Lets game code steer pooled tweens it does not own. A handle remembers a pointer, a generation
 * and a world id, and Resolve turns these into a live tween or null, so a call does nothing once
 * its tween is gone. SequenceHandle builds on this: Building admits new children only before the
 * sequence starts, and Place hands a tween over to it and records where the next Join goes.
 */
#include "engine/tween/TweenHandle.h"

#include <string>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/tween/TweenManager.h"

namespace engine {

TweenHandle::TweenHandle(Tween* t) : tween(t), generation(t ? t->generation : 0) {
    if (World* w = World::TryCurrent()) worldId = w->id();
}

Tween* TweenHandle::Resolve() const {
    // The pool lives as long as its world, so the pointer is only read while
    // the world that made it is current.
    if (!tween) return nullptr;
    World* w = World::TryCurrent();
    // The order of the tests matters: || stops at a foreign world before tween is read. A handle
    // made at generation 4 gives null once the object reads 5, and killed covers the time before
    // that.
    if (!w || w->id() != worldId || tween->generation != generation || tween->killed) return nullptr;
    return tween;
}

bool TweenHandle::IsPlaying() const {
    Tween* t = Resolve();
    return t && !t->paused;
}

void TweenHandle::Kill(bool complete) {
    Tween* t = Resolve();
    if (!t) return;
    if (complete)
        Complete();
    else
        t->manager->KillTween(t);
}

void TweenHandle::Complete() {
    Tween* t = Resolve();
    if (!t) return;
    if (t->inSequence) {
        Debug::LogError("Tween.Complete: a tween inside a sequence is driven by the sequence");
        return;
    }
    t->Complete();
    // Callbacks fired by Complete may have killed the tween already, so the handle is resolved
    // again instead of reusing t unchecked.
    if (Resolve()) t->manager->KillTween(t);
}

void TweenHandle::Pause() {
    if (Tween* t = Resolve()) t->paused = true;
}

void TweenHandle::Play() {
    if (Tween* t = Resolve()) t->paused = false;
}

float TweenHandle::Elapsed() const {
    Tween* t = Resolve();
    if (!t || !t->started) return 0.0f;
    // A last Goto at 2.5 with a delay of 1 gives 1.5; a tween rewound into its delay gives 0.
    return static_cast<float>(std::max(0.0, t->lastTotal - t->delay));
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (Tween* t = Resolve()) t->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) { return SetEase(ease, -1.0f, 0.0f); }

TweenHandle& TweenHandle::SetEase(Ease ease, float amplitude, float period) {
    if (Tween* t = Resolve()) {
        t->ease = ease;
        t->easeAmplitude = amplitude;
        t->easePeriod = period;
        // Render prefers customEase, so a curve left here would hide the new ease.
        t->customEase = nullptr;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(std::function<float(float)> curve) {
    if (Tween* t = Resolve()) t->customEase = std::move(curve);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (Tween* t = Resolve()) {
        t->loops = loops < 0 ? -1 : std::max(1, loops);
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool value) {
    if (Tween* t = Resolve()) t->relative = value;
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
    if (Tween* t = Resolve()) t->unscaled = ignoreTimeScale;
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
    if (Tween* t = Resolve()) t->onStart = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (Tween* t = Resolve()) t->onUpdate = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (Tween* t = Resolve()) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> fn) {
    if (Tween* t = Resolve()) t->onKill = std::move(fn);
    return *this;
}

// Sequences -----------------------------------------------------------------

Tween* SequenceHandle::Building(const char* what) const {
    Tween* s = Resolve();
    if (!s) return nullptr;
    // A parent stores a child's end when it is placed, so a sequence that grew afterwards would
    // outlast its entry.
    if (s->started || s->inSequence) {
        Debug::LogError(std::string("Sequence.") + what +
                        ": a sequence takes children only before it starts and "
                        "before it is placed in another");
        return nullptr;
    }
    return s;
}

bool SequenceHandle::Place(double at, TweenHandle child, const char* what) {
    Tween* s = Building(what);
    if (!s) return false;
    Tween* c = child.Resolve();
    // An endless child has an infinite FullDuration and would leave its entry without an end.
    if (!c || c == s || c->inSequence || c->started || c->loops < 0) {
        Debug::LogError(std::string("Sequence.") + what +
                        ": the tween must be alive, not started, not endless and in no other sequence");
        return false;
    }
    c->inSequence = true;
    c->paused = false;
    c->manager->Adopted();
    // The end covers delay and loops: placed at 2 with a 0.5 s delay and 2 loops of 1 s, the child
    // ends at 4.5.
    s->AddEntry({c, at, at + c->FullDuration(), {}});
    s->lastInsertStart = at;
    return true;
}

SequenceHandle& SequenceHandle::Append(TweenHandle child) {
    if (Tween* s = Resolve()) Place(s->duration, child, "Append");
    return *this;
}

// lastInsertStart is 0 until a tween has been placed, so Join can also open a sequence.
SequenceHandle& SequenceHandle::Join(TweenHandle child) {
    if (Tween* s = Resolve()) Place(s->lastInsertStart, child, "Join");
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float atSeconds, TweenHandle child) {
    Place(std::max(0.0f, atSeconds), child, "Insert");
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (Tween* s = Building("AppendInterval")) s->duration += std::max(0.0f, seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn) {
    // A null tween marks the entry as a callback, and equal start and end give it no length.
    if (Tween* s = Building("AppendCallback")) s->AddEntry({nullptr, s->duration, s->duration, std::move(fn)});
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (Tween* s = Building("InsertCallback")) {
        const double at = std::max(0.0f, atSeconds);
        s->AddEntry({nullptr, at, at, std::move(fn)});
    }
    return *this;
}

// Does not go through Building, so it also works on a sequence that is running or nested.
SequenceHandle& SequenceHandle::SetTarget(Object* target) {
    if (Tween* s = Resolve()) s->Bind(target);
    return *this;
}

float SequenceHandle::Duration() const {
    Tween* s = Resolve();
    return s ? static_cast<float>(s->duration) : 0.0f;
}

} // namespace engine
