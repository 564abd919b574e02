// Building the model recipes of data/models: each on this thread, all of
// them one after another on one core, and all of them ahead on the idle
// workers the game starts (from their start to the last one ready).
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchHarness.h"
#include "engine/core/IdleWorkQueue.h"
#include "engine/render/ModelLibrary.h"

namespace {
constexpr int Rounds = 9;
constexpr int Workers = 1; // as ModelLibrary::BuildAhead starts them

} // namespace

int main() {
    const std::vector<std::string> paths = engine::ModelLibrary::List();
    const std::string folder = engine::ModelLibrary::Folder();
    if (paths.empty()) {
        std::fprintf(stderr, "model_build: no recipes in %s\n", folder.c_str());
        return 1;
    }
    // perModel gets one sample per recipe per round, serial and idle one per round: with 10
    // recipes that makes 90, 9 and 9.
    bench::Samples perModel, serial, idle;
    std::size_t vertices = 0;
    std::string slowest;
    double slowestUs = 0;
    for (int round = 0; round < Rounds; ++round) {
        double total = 0;
        for (const auto& path : paths) {
            engine::BuiltModel model;
            std::string error;
            bool ok = false;
            // Only the build is on the clock; the fresh model and error string are made before it
            // starts and destroyed after it stops.
            const double us = bench::TimeUs([&] { ok = engine::ModelLibrary::Build(folder, path, model, error); });
            if (!ok) {
                std::fprintf(stderr, "model_build: %s\n", error.c_str());
                return 1;
            }
            // After the first round nothing else reads the model, so this keeps the optimizer from
            // dropping the work.
            bench::DoNotOptimize(model.parts.data());
            perModel.Add(us);
            total += us;
            // Every round builds the same recipes, so counting them all would give nine times the
            // vertices.
            if (round == 0) vertices += model.vertexCount();
            // The largest single time over all rounds, not a median, so one disturbed build can
            // decide it.
            if (us > slowestUs) slowestUs = us, slowest = path;
        }
        serial.Add(total);

        // Taken before the queue exists, so starting the worker counts too.
        const double start = bench::NowUs();
        // A new queue each round, so no round finds models already built by the last.
        engine::IdleWorkQueue<engine::BuiltModel> queue(
            paths, Workers, true, [&folder](const std::string& path, engine::BuiltModel& out, std::string& error) {
                return engine::ModelLibrary::Build(folder, path, out, error);
            });
        while (queue.readyCount() < static_cast<int>(paths.size())) std::this_thread::sleep_for(std::chrono::microseconds(200));
        // May read high by about one 200 µs sleep, the interval at which the wait looks again.
        idle.Add(bench::NowUs() - start);
    }
    bench::PrintResult("model_build", paths.size(), perModel.Stats(),
                       bench::Extras()
                           .Add("vertices", vertices)
                           .Add("one_core_total_ms", serial.Stats().median / 1000.0)
                           .Add("idle_workers", Workers)
                           .Add("idle_workers_total_ms", idle.Stats().median / 1000.0)
                           .Add("slowest_model", slowest)
                           .Add("slowest_model_ms", slowestUs / 1000.0));
    return 0;
}
