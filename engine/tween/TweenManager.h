#pragma once
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Object;

/// The tweens of one world: a pool of Tween objects with a free list, and
/// the running ones in creation order. Made with the world (a World service)
/// and advanced once a frame in FramePhase::Tweens. Once the pool is warm a
/// frame allocates nothing.
class TweenManager {
public:
    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The current world's manager.
    static TweenManager& Get();

    /// A fresh tween at the end of the running list; it is first advanced on
    /// the next update (so one made inside a callback waits a frame).
    Tween* Create();
    /// Advances every running tween by this frame's time.
    void Update();

    /// Kills each tween named by `target`; with `complete` each first jumps to
    /// its end. Returns how many. Tweens inside a sequence are named through
    /// their sequence's target only.
    int Kill(const Object* target, bool complete = false);
    bool IsTweening(const Object* target, bool alsoPlaying = false) const;
    /// Running tweens and sequences, not counting sequence children.
    int ActiveCount() const;
    /// Tween objects made so far, live or pooled.
    std::size_t PoolSize() const { return made; }

    /// Kills one tween; OnKill fires unless its target is gone. A sequence
    /// takes its children with it.
    void KillTween(Tween* t);
    /// Its target died: no callback runs.
    void Drop(Tween* t);
    /// A running tween was placed in a sequence; it leaves the running list.
    void Adopted() { dirty = true; }

private:
    void Advance(Tween* t, double dt);
    void Collect();
    void Release(Tween* t);

    // Made in blocks so tweens created together sit together in memory and
    // the frame walks them in order: the walk is bound by memory, not maths.
    static constexpr std::size_t BlockSize = 256;
    std::vector<std::unique_ptr<Tween[]>> blocks;
    std::size_t made = 0;
    std::vector<Tween*> freeList;
    std::vector<Tween*> running;
    bool dirty = false; // something in `running` died or joined a sequence
    bool updating = false;
};

} // namespace engine
