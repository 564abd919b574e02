/*
 * Renders a fixed list of sounds ahead of need on worker threads and hands each result out at most
 * once. The constructor fills the list before it starts the threads; afterwards the list itself
 * stays put and threads compete through each job's atomic state, which moves from Queued to
 * Rendering to Done to Taken. Whoever wins a compare-exchange does the next step, so Take can
 * render a sound itself instead of waiting for a worker.
 */
#include "engine/audio/SoundRenderQueue.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#endif

namespace engine {

namespace {

/// SCHED_IDLE where the system allows it, else the weakest nice level.
void LowerPriority() {
#ifdef __linux__
    sched_param none{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) != 0) setpriority(PRIO_PROCESS, 0, 19);
#endif
}

bool Claim(std::atomic<SoundRenderQueue::JobState>& state, SoundRenderQueue::JobState from,
           SoundRenderQueue::JobState to) {
    // A failed exchange writes the seen value into the by-value `from`, which is dropped. The
    // release half publishes a result written before Done to whoever claims it next.
    return state.compare_exchange_strong(from, to, std::memory_order_acq_rel);
}

} // namespace

SoundRenderQueue::SoundRenderQueue(std::vector<std::string> paths, int workers, bool background, RenderFn fn)
    : render(std::move(fn)) {
    jobs.reserve(paths.size());
    for (auto& path : paths) {
        // A repeated path keeps its first job. The index entry must be made before the path is
        // moved away and while jobs.size() is still the new job's position.
        if (index.contains(path)) continue;
        index.emplace(path, jobs.size());
        jobs.push_back(std::make_unique<Job>());
        jobs.back()->path = std::move(path);
    }
    // No more threads than jobs; with none, Take and RenderAll do the rendering on their caller's
    // thread.
    for (int i = 0; i < workers && static_cast<std::size_t>(i) < jobs.size(); ++i)
        threads.emplace_back([this, background] { Work(background); });
}

SoundRenderQueue::~SoundRenderQueue() { Stop(); }

void SoundRenderQueue::Stop() {
    // Workers look at the flag between jobs, so join waits for a render in progress. Clearing the
    // list lets the destructor call this again after an explicit Stop.
    stopping = true;
    for (auto& t : threads) t.join();
    threads.clear();
}

void SoundRenderQueue::Work(bool background) {
    if (background) LowerPriority();
    while (!stopping && RenderNext()) {
    }
}

bool SoundRenderQueue::RenderNext() {
    // Jobs go in list order. The relaxed load merely skips busy jobs cheaply; the exchange decides
    // who gets one.
    for (auto& job : jobs)
        if (job->state.load(std::memory_order_relaxed) == JobState::Queued &&
            Claim(job->state, JobState::Queued, JobState::Rendering)) {
            Render(*job);
            return true;
        }
    return false;
}

void SoundRenderQueue::Render(Job& job) {
    job.result.ok = render(job.path, job.result.sound, job.result.error);
    // Taken meanwhile by a load that would not wait: nobody reads these.
    if (!Claim(job.state, JobState::Rendering, JobState::Done)) job.result = Result{};
    job.state.notify_all();
}

std::optional<SoundRenderQueue::Result> SoundRenderQueue::Take(std::string_view path) {
    auto it = index.find(path);
    if (it == index.end()) return std::nullopt;
    Job& job = *jobs[it->second];
    // Still queued: rendered on this thread, which leaves it Done for the last claim below.
    if (Claim(job.state, JobState::Queued, JobState::Rendering)) Render(job);
    if (Claim(job.state, JobState::Rendering, JobState::Taken)) {
        // A worker has it in hand: rendered here as well, not waited for,
        // since an idle-priority worker on a busy machine may not run for a
        // long time. Both give the same samples; the worker's are dropped.
        Result own;
        own.ok = render(job.path, own.sound, own.error);
        return own;
    }
    if (!Claim(job.state, JobState::Done, JobState::Taken)) return std::nullopt;
    return std::move(job.result);
}

void SoundRenderQueue::RenderAll() {
    while (RenderNext()) {
    }
    // Nothing is Queued by now, but another thread may still be rendering its last job.
    for (auto& job : jobs) job->state.wait(JobState::Rendering, std::memory_order_acquire);
}

std::vector<std::pair<std::string, std::string>> SoundRenderQueue::TakeFailures() {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& job : jobs)
        if (job->state.load(std::memory_order_acquire) == JobState::Done && !job->result.ok &&
            Claim(job->state, JobState::Done, JobState::Taken))
            out.emplace_back(job->path, std::move(job->result.error));
    return out;
}

int SoundRenderQueue::readyCount() const {
    int n = 0;
    for (const auto& job : jobs) n += job->state.load(std::memory_order_acquire) == JobState::Done;
    return n;
}

std::optional<SoundRenderQueue::JobState> SoundRenderQueue::StateOf(std::string_view path) const {
    auto it = index.find(path);
    if (it == index.end()) return std::nullopt;
    return jobs[it->second]->state.load(std::memory_order_acquire);
}

} // namespace engine
