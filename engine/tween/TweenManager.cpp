#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace engine {

TweenManager::TweenManager() {
    // Made by World::Service on the world that is current; its hook goes with it.
    World::Current().AddHook(FramePhase::Tweens, [this] { Update(); });
}

TweenManager& TweenManager::Get() { return World::Current().Service<TweenManager>(); }

Tween* TweenManager::Create() {
    Tween* t;
    if (!freeList.empty()) {
        t = freeList.back();
        freeList.pop_back();
    } else {
        if (made % BlockSize == 0) blocks.push_back(std::make_unique<Tween[]>(BlockSize));
        t = &blocks.back()[made % BlockSize];
        t->manager = this;
        ++made;
    }
    t->killed = false;
    t->inSequence = false;
    running.push_back(t);
    return t;
}

void TweenManager::Update() {
    if (updating) return;
    updating = true;
    const double scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // Tweens made during the walk sit past `count` and wait for the next update.
    const std::size_t count = running.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = running[i];
        if (t->killed || t->inSequence || t->paused) continue;
        Advance(t, t->unscaled ? unscaled : scaled);
    }
    updating = false;
    Collect();
}

void TweenManager::Advance(Tween* t, double dt) {
    if (t->bound && !t->TargetAlive()) {
        Drop(t);
        return;
    }
    t->elapsed += dt;
    t->Goto(t->elapsed);
    if (t->killed) return;
    if (!t->Alive())
        Drop(t);
    else if (t->completed)
        KillTween(t);
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int killedCount = 0;
    const std::size_t count = running.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = running[i];
        if (t->killed || t->inSequence || t->target.get() != target) continue;
        ++killedCount;
        if (complete) t->Complete();
        KillTween(t);
    }
    return killedCount;
}

bool TweenManager::IsTweening(const Object* target, bool alsoPlaying) const {
    if (!target) return false;
    return std::any_of(running.begin(), running.end(), [&](const Tween* t) {
        return !t->killed && !t->inSequence && t->target.get() == target && (!alsoPlaying || !t->paused);
    });
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(
        std::count_if(running.begin(), running.end(), [](const Tween* t) { return !t->killed && !t->inSequence; }));
}

void TweenManager::KillTween(Tween* t) {
    if (t->killed) return;
    const bool targetAlive = !t->bound || t->TargetAlive();
    t->killed = true;
    dirty = true;
    for (Tween::Entry& e : t->entries)
        if (e.tween) KillTween(e.tween);
    if (targetAlive && t->onKill) {
        // Moved out first: OnKill may start a new tween that reuses nothing of this one.
        auto fn = std::move(t->onKill);
        t->onKill = nullptr;
        fn();
    }
}

void TweenManager::Drop(Tween* t) {
    if (t->killed) return;
    t->killed = true;
    dirty = true;
    for (Tween::Entry& e : t->entries)
        if (e.tween) Drop(e.tween);
}

void TweenManager::Collect() {
    if (!dirty || updating) return;
    dirty = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < running.size(); ++i) {
        Tween* t = running[i];
        if (t->inSequence) continue; // its sequence owns it now
        if (t->killed)
            Release(t);
        else
            running[kept++] = t;
    }
    running.resize(kept);
}

void TweenManager::Release(Tween* t) {
    for (Tween::Entry& e : t->entries)
        if (e.tween) Release(e.tween);
    // A released child may still sit later in `running`; keeping it marked
    // dead and in its sequence makes Collect pass over it.
    const bool child = t->inSequence;
    t->Reset();
    t->killed = true;
    t->inSequence = child;
    ++t->generation;
    freeList.push_back(t);
}

} // namespace engine
