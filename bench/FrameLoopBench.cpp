// Per-frame cost of the frame loop itself, apart from the Updates it calls.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchHarness.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/time/FrameLoop.h"

namespace {

constexpr int Objects = 1000;
constexpr int PerObject = 5;
constexpr int Components = Objects * PerObject;
constexpr int WarmUpFrames = 120;
constexpr int Frames = 1800;
constexpr float FrameSeconds = 1.0f / 60.0f;

// Two classes so the calls really dispatch through the vtable.
class TickA : public engine::Component {
public:
    void Update() override {
        ++ticks;
        mix = mix * 31u + ticks;
    }
    // ticks goes up by one per Update and is what SumTicks adds up to prove that no call was lost
    // or doubled.
    std::uint32_t ticks = 0, mix = 0;
};

class TickB : public engine::Component {
public:
    void Update() override {
        ++ticks;
        mix ^= ticks * 2654435761u;
    }
    std::uint32_t ticks = 0, mix = 0;
};

// Data only: the world should never touch it per frame.
class Idle : public engine::Component {
public:
    static void Fields(engine::FieldTable<Idle>& t) {
        t.Field("Value", &Idle::Value);
        t.Field("Count", &Idle::Count);
    }
    float Value = 0.0f;
    int Count = 0;
};

// Sums the ticks of the components that are a T. The cast yields null for the other class, so the
// TickA and TickB sums never count a component twice.
template <class T>
std::uint64_t SumTicks(const std::vector<engine::Component*>& list) {
    std::uint64_t sum = 0;
    for (auto* c : list)
        if (auto* t = dynamic_cast<T*>(c)) sum += t->ticks;
    return sum;
}

// Times a full frame step and then a bare loop over the same components, and reports the
// difference of the two medians as the cost of the frame loop. Returns 1 without printing a result
// when the update count is wrong.
int RunBusy() {
    engine::World world;
    world.CreateScene("Bench");
    std::vector<engine::Component*> direct;
    direct.reserve(Components);
    for (int i = 0; i < Objects; ++i) {
        auto* go = engine::GameObject::Create("Ticker" + std::to_string(i));
        // The classes alternate over the whole list, not per object: the first object gets A B A B
        // A, the second starts at index 5 and gets B A B A B. That makes 2500 of each.
        for (int k = 0; k < PerObject; ++k)
            direct.push_back((i * PerObject + k) % 2 ? static_cast<engine::Component*>(go->AddComponent<TickB>())
                                                      : go->AddComponent<TickA>());
    }

    bench::Samples frame, loop;
    frame.Reserve(Frames);
    loop.Reserve(Frames);
    for (int i = 0; i < WarmUpFrames + Frames; ++i) {
        const double f = bench::TimeUs([] { engine::FrameLoop::Step(FrameSeconds); });
        // The same Updates, called straight from a plain list.
        const double d = bench::TimeUs([&] {
            for (engine::Component* c : direct) c->Update();
        });
        // Warm-up frames run both loops and only their times are dropped, so their ticks still
        // belong in the expected total.
        if (i < WarmUpFrames) continue;
        frame.Add(f);
        loop.Add(d);
    }

    // Every Update ran once per frame from the loop and once from the list.
    const std::uint64_t expected = std::uint64_t(2) * (WarmUpFrames + Frames) * Components;
    // With 1920 frames and 5000 components, both sides should come to 19,200,000.
    const std::uint64_t got = SumTicks<TickA>(direct) + SumTicks<TickB>(direct);
    if (got != expected) {
        std::fprintf(stderr, "frame_loop: %llu updates, expected %llu\n", static_cast<unsigned long long>(got),
                     static_cast<unsigned long long>(expected));
        return 1;
    }

    const bench::Stats fs = frame.Stats(), ds = loop.Stats();
    bench::PrintResult("frame_loop", Components, fs,
                       bench::Extras()
                           .Add("direct_median_us", ds.median)
                           .Add("direct_p99_us", ds.p99)
                           .Add("overhead_median_us", fs.median - ds.median)
                           .Add("objects", world.objectCount())
                           .Add("target_overhead_us", 100));
    return 0;
}

// The same object and component counts as RunBusy, but Idle has no Update, so the time left is
// what a frame costs when these components ask for nothing.
int RunIdle() {
    engine::World world;
    world.CreateScene("Bench");
    for (int i = 0; i < Objects; ++i) {
        auto* go = engine::GameObject::Create("Idle" + std::to_string(i));
        for (int k = 0; k < PerObject; ++k) go->AddComponent<Idle>();
    }
    bench::Samples frame;
    frame.Reserve(Frames);
    for (int i = 0; i < WarmUpFrames + Frames; ++i) {
        const double f = bench::TimeUs([] { engine::FrameLoop::Step(FrameSeconds); });
        if (i >= WarmUpFrames) frame.Add(f);
    }
    bench::PrintResult("frame_loop_idle", Components, frame.Stats(),
                       bench::Extras().Add("objects", world.objectCount()).Add("updaters", 0));
    return 0;
}

} // namespace

int main() {
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Register<Idle>("Idle");
    // Each run owns its world as a local, so the busy world is gone before the idle one is built.
    // A failed count ends the program here with its code.
    if (int rc = RunBusy()) return rc;
    return RunIdle();
}
