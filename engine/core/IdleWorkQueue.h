#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

/// SCHED_IDLE for the calling thread where the system allows it, else the
/// weakest nice level.
void LowerThreadPriority();

/// Makes a set of named results ahead on worker threads (sounds from their
/// recipes, meshes from theirs), so a load only wraps what is ready. `Take`
/// hands over a finished result and makes any other on the calling thread,
/// so a load never waits for a worker: the result is the same whichever
/// thread makes it. Jobs are claimed without a lock, so a worker at idle
/// priority that the system has stopped mid-way never holds up the caller.
/// Destroying the queue lets each worker finish the job in hand and joins them.
///
/// Take, MakeAll and TakeFailures belong to one thread (the world's). The
/// make function runs on any thread, so it must not touch the world, the
/// application or the log.
template <class T>
class IdleWorkQueue {
public:
    struct Result {
        bool ok = false;
        T value;
        std::string error; ///< why it failed, when not ok
    };
    using MakeFn = std::function<bool(const std::string& path, T& out, std::string& error)>;
    enum class JobState { Queued, Rendering, Done, Taken };

    /// `workers` threads (0: none, everything is made in Take or MakeAll);
    /// `background` puts them at the lowest priority, so they only use time
    /// the rest of the process leaves idle.
    IdleWorkQueue(std::vector<std::string> paths, int workers, bool background, MakeFn fn) : make(std::move(fn)) {
        jobs.reserve(paths.size());
        for (auto& path : paths) {
            if (index.contains(path)) continue;
            index.emplace(path, jobs.size());
            jobs.push_back(std::make_unique<Job>());
            jobs.back()->path = std::move(path);
        }
        for (int i = 0; i < workers && static_cast<std::size_t>(i) < jobs.size(); ++i)
            threads.emplace_back([this, background] { Work(background); });
    }
    ~IdleWorkQueue() { Stop(); }
    IdleWorkQueue(const IdleWorkQueue&) = delete;
    IdleWorkQueue& operator=(const IdleWorkQueue&) = delete;

    /// The result of a queued path, once; null for a path not queued or already taken.
    std::optional<Result> Take(std::string_view path) {
        auto it = index.find(path);
        if (it == index.end()) return std::nullopt;
        Job& job = *jobs[it->second];
        if (Claim(job.state, JobState::Queued, JobState::Rendering)) Run(job);
        if (Claim(job.state, JobState::Rendering, JobState::Taken)) {
            // A worker has it in hand: made here as well, not waited for,
            // since an idle-priority worker on a busy machine may not run for
            // a long time. Both give the same result; the worker's is dropped.
            Result own;
            own.ok = make(job.path, own.value, own.error);
            return own;
        }
        if (!Claim(job.state, JobState::Done, JobState::Taken)) return std::nullopt;
        return std::move(job.result);
    }
    /// Makes every unclaimed path on this thread, then waits for the
    /// workers' ones (meant for workers that are not at idle priority).
    void MakeAll() {
        while (RunNext()) {
        }
        for (auto& job : jobs) job->state.wait(JobState::Rendering, std::memory_order_acquire);
    }
    /// Takes every failed result that is done: (path, error) pairs in queue order.
    std::vector<std::pair<std::string, std::string>> TakeFailures() {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& job : jobs)
            if (job->state.load(std::memory_order_acquire) == JobState::Done && !job->result.ok &&
                Claim(job->state, JobState::Done, JobState::Taken))
                out.emplace_back(job->path, std::move(job->result.error));
        return out;
    }
    /// Lets each worker finish the job in hand and joins them; Take makes
    /// whatever is left on the calling thread from then on.
    void Stop() {
        stopping = true;
        for (auto& t : threads) t.join();
        threads.clear();
    }
    /// Done and not taken yet.
    int readyCount() const {
        int n = 0;
        for (const auto& job : jobs) n += job->state.load(std::memory_order_acquire) == JobState::Done;
        return n;
    }
    /// Null for a path not queued.
    std::optional<JobState> StateOf(std::string_view path) const {
        auto it = index.find(path);
        if (it == index.end()) return std::nullopt;
        return jobs[it->second]->state.load(std::memory_order_acquire);
    }

private:
    struct Job {
        std::string path;
        std::atomic<JobState> state{JobState::Queued};
        Result result; // written by whoever holds Rendering, read once Done
    };

    static bool Claim(std::atomic<JobState>& state, JobState from, JobState to) {
        return state.compare_exchange_strong(from, to, std::memory_order_acq_rel);
    }
    void Work(bool background) {
        if (background) LowerThreadPriority();
        while (!stopping && RunNext()) {
        }
    }
    /// Claims the next queued job and makes it; false when none is left.
    bool RunNext() {
        for (auto& job : jobs)
            if (job->state.load(std::memory_order_relaxed) == JobState::Queued &&
                Claim(job->state, JobState::Queued, JobState::Rendering)) {
                Run(*job);
                return true;
            }
        return false;
    }
    void Run(Job& job) {
        job.result.ok = make(job.path, job.result.value, job.result.error);
        // Taken meanwhile by a load that would not wait: nobody reads these.
        if (!Claim(job.state, JobState::Rendering, JobState::Done)) job.result = Result{};
        job.state.notify_all();
    }

    MakeFn make;
    std::vector<std::unique_ptr<Job>> jobs;
    std::map<std::string, std::size_t, std::less<>> index;
    std::atomic<bool> stopping{false};
    std::vector<std::thread> threads;
};

} // namespace engine
