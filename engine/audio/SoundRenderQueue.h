#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/SoundSynth.h"

namespace engine {

/// Renders a set of sounds ahead on worker threads, so loads only wrap the
/// samples. `Take` hands over a finished sound and renders any other on the
/// calling thread, so a load never waits for a worker: the samples are the
/// same whichever thread renders them. Jobs are claimed without a lock, so a
/// worker at idle priority that the system has stopped mid-way never holds
/// up the caller. Destroying the queue lets each worker finish the sound in
/// hand and joins them.
///
/// Take, RenderAll and TakeFailures belong to one thread (the world's). The
/// render function runs on any thread, so it must not touch the world, the
/// application or the log.
class SoundRenderQueue {
public:
    struct Result {
        bool ok = false;
        RenderedSound sound;
        std::string error; ///< why it failed, when not ok
    };
    using RenderFn = std::function<bool(const std::string& path, RenderedSound& out, std::string& error)>;
    enum class JobState { Queued, Rendering, Done, Taken };

    /// `workers` threads (0: none, everything renders in Take or RenderAll);
    /// `background` puts them at the lowest priority, so they only use time
    /// the rest of the process leaves idle.
    SoundRenderQueue(std::vector<std::string> paths, int workers, bool background, RenderFn render);
    ~SoundRenderQueue();
    SoundRenderQueue(const SoundRenderQueue&) = delete;
    SoundRenderQueue& operator=(const SoundRenderQueue&) = delete;

    /// The result of a queued path, once; null for a path not queued or already taken.
    std::optional<Result> Take(std::string_view path);
    /// Renders every unclaimed path on this thread, then waits for the
    /// workers' ones (meant for workers that are not at idle priority).
    void RenderAll();
    /// Takes every failed result that is done: (path, error) pairs in queue order.
    std::vector<std::pair<std::string, std::string>> TakeFailures();
    /// Lets each worker finish the sound in hand and joins them; Take
    /// renders whatever is left on the calling thread from then on.
    void Stop();
    /// Done and not taken yet.
    int readyCount() const;
    /// Null for a path not queued.
    std::optional<JobState> StateOf(std::string_view path) const;

private:
    struct Job {
        std::string path;
        std::atomic<JobState> state{JobState::Queued};
        Result result; // written by whoever holds Rendering, read once Done
    };
    void Work(bool background);
    /// Claims the next queued job and renders it; false when none is left.
    bool RenderNext();
    void Render(Job& job);

    RenderFn render;
    std::vector<std::unique_ptr<Job>> jobs;
    std::map<std::string, std::size_t, std::less<>> index;
    std::atomic<bool> stopping{false};
    std::vector<std::thread> threads;
};

} // namespace engine
