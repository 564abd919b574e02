// 10,000 running tweens of mixed kinds advanced once a frame, and how many
// allocations a frame makes once they all run (the goal: none).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"


namespace {

using namespace engine;

constexpr int Objects = 2500;
constexpr int PerObject = 4; // a move, a turn, a scale and a plain value
// 2,500 * 4 = 10,000. main compares this with the manager's active count, so each of the four
// setup functions must leave exactly one running tween per object.
constexpr int Tweens_ = Objects * PerObject;
// 120 frames are two seconds of game time, as long as the longest duration Seconds returns; the
// measured 1,800 frames are another thirty.
constexpr int WarmUpFrames = 120;
constexpr int Frames = 1800;
constexpr float FrameSeconds = 1.0f / 60.0f;

class BenchGauge : public Component {
public:
    float level = 0.0f;
    Vector3 offset;
    Color tint = Color::white();
};

// Spreads durations from 0.5 to 2 seconds in quarter steps, so that loops do not all turn over in
// the same frame: i = 9 gives 0.5 + 2 * 0.25 = 1.
float Seconds(int i) { return 0.5f + static_cast<float>(i % 7) * 0.25f; }

// Targets are offsets from the position main has just set, so this runs after SetPosition. The
// loops are endless, which keeps the number of running tweens constant.
void Move(Transform* t, int i) {
    const float d = Seconds(i);
    const Vector3 p = t->position();
    switch (i % 5) {
    case 0: Tweens::DOMove(t, p + Vector3(2, 1, 0), d)->SetLoops(-1, LoopType::Yoyo); break;
    case 1: Tweens::DOLocalMoveX(t, p.x + 3, d)->SetEase(Ease::InOutSine)->SetLoops(-1, LoopType::Yoyo); break;
    case 2: Tweens::DOJump(t, p + Vector3(1, 0, 1), 1.0f, 2, d)->SetLoops(-1, LoopType::Yoyo); break;
    case 3:
        Tweens::DOPath(t, {p + Vector3(1, 0, 0), p + Vector3(1, 1, 0), p + Vector3(0, 1, 1)}, d, PathType::CatmullRom)
            ->SetLoops(-1, LoopType::Restart);
        break;
    default: Tweens::DOShakePosition(t, d, 0.3f)->SetLoops(-1); break;
    }
}

void Turn(Transform* t, int i) {
    const float d = Seconds(i + 1);
    switch (i % 3) {
    case 0: Tweens::DOLocalRotate(t, {0, 170, 20}, d)->SetEase(Ease::OutBack)->SetLoops(-1, LoopType::Yoyo); break;
    case 1: Tweens::DORotate(t, {0, 360, 0}, d, RotateMode::Beyond360)->SetEase(Ease::Linear)->SetLoops(-1); break;
    default: Tweens::DOShakeRotation(t, d, Vector3(0, 0, 15))->SetLoops(-1); break;
    }
}

void Scale(Transform* t, int i) {
    const float d = Seconds(i + 2);
    switch (i % 3) {
    case 0: Tweens::DOScale(t, 1.5f, d)->SetEase(Ease::OutElastic)->SetLoops(-1, LoopType::Yoyo); break;
    case 1: Tweens::DOScaleY(t, 0.5f, d)->SetEase(Ease::InOutFlash, 3, 0)->SetLoops(-1, LoopType::Yoyo); break;
    default: Tweens::DOShakeScale(t, d, 0.2f)->SetLoops(-1); break;
    }
}

// The lambdas keep the raw pointer g, so the gauge must outlive its tweens.
void Value(BenchGauge* g, int i) {
    const float d = Seconds(i + 3);
    switch (i % 3) {
    case 0:
        Tween::To(
            g, [g] { return g->level; }, [g](float v) { g->level = v; }, 1.0f, d)
            ->SetLoops(-1, LoopType::Yoyo);
        break;
    case 1:
        Tween::ToAlpha(
            g, [g] { return g->tint; }, [g](Color c) { g->tint = c; }, 0.0f, d)
            ->SetLoops(-1, LoopType::Yoyo);
        break;
    default: {
        // A sequence of two children counts as one running tween.
        SequenceHandle s = Tweens::Sequence();
        s->Append(Tween::To(
            g, [g] { return g->offset; }, [g](Vector3 v) { g->offset = v; }, Vector3(1, 2, 3), d));
        // Lifts level off zero between the two tweens; level starts at 0, and the tween that
        // follows would otherwise have no distance to cover. The whole sequence lasts 1.5 * d.
        s->AppendCallback([g] { g->level += 1.0f; });
        s->Append(Tween::To(
            g, [g] { return g->level; }, [g](float v) { g->level = v; }, 0.0f, d * 0.5f));
        s->SetTarget(g)->SetLoops(-1, LoopType::Yoyo);
        break;
    }
    }
}

} // namespace

int main() {
    Random::InitState(1);
    // The world and its scene must exist before the objects below are created.
    World world;
    world.CreateScene("Bench");
    for (int i = 0; i < Objects; ++i) {
        GameObject* go = GameObject::Create("Tweened" + std::to_string(i));
        // Lays the objects out in a grid 50 wide; the integer division picks the row, so object
        // 123 stands at (23, 2, 0).
        go->transform()->SetPosition({static_cast<float>(i % 50), static_cast<float>(i / 50), 0});
        Move(go->transform(), i);
        Turn(go->transform(), i);
        Scale(go->transform(), i);
        Value(go->AddComponent<BenchGauge>(), i);
    }
    TweenManager& tweens = TweenManager::Get();

    bench::Samples frame;
    frame.Reserve(Frames);
    long long measuredAllocations = 0;
    for (int i = 0; i < WarmUpFrames + Frames; ++i) {
        // The counter is read right around the step, so what the benchmark does to record a sample
        // is not charged to the frame.
        const long long before = bench::Allocations();
        const double us = bench::TimeUs([] { FrameLoop::Step(FrameSeconds); });
        const long long made = bench::Allocations() - before;
        if (i < WarmUpFrames) continue;
        frame.Add(us);
        measuredAllocations += made;
    }

    // Had a tween ended early, the later frames would have done less work and the timings would
    // not stand for 10,000 tweens, so nothing is printed as a result.
    if (tweens.ActiveCount() != Tweens_) {
        std::fprintf(stderr, "tween: %d running, expected %d\n", tweens.ActiveCount(), Tweens_);
        return 1;
    }
    bench::PrintResult("tween_advance", Tweens_, frame.Stats(),
                       bench::Extras()
                           .Add("allocs_per_frame", static_cast<double>(measuredAllocations) / Frames)
                           .Add("objects", Objects)
                           .Add("pooled", tweens.PoolSize())
                           .Add("target_median_us", 1000));
    return 0;
}
