/*
 * Runs coroutines and delayed method calls for components. A started routine runs at once up to
 * its first wait; its awaiter then records in the RoutineState what it waits for, and a later Tick
 * resumes it when Due agrees. A routine awaited by another is launched as its child, and Finish
 * resumes the parent directly instead of leaving it to Tick. Cancelling marks entries, and Tick
 * removes them from the lists after its walks, so routines and invoked methods can start or stop
 * others while Tick is running.
 */
#include "engine/time/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
RoutineScheduler& Scheduler() { return World::Current().scheduler(); }

// Shared by the awaiters. The promise's state pointer must already be set, which Launch does
// before the first resume. The recorded frame stops Due from waking the routine in the frame it
// suspended in.
void Suspend(Routine::Handle h, RoutineWait wait) {
    RoutineState* s = h.promise().state;
    s->wait = wait;
    s->suspendedFrame = Time::frameCount();
}
} // namespace

// Returning from here sends the coroutine to its final suspend point, so Resume sees it as done
// and a waiting parent goes on as after a normal end.
void Routine::promise_type::unhandled_exception() {
    Debug::LogError("A routine stopped on an exception.");
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    // Only a routine that was never released still owns its frame here; Release hands that duty to
    // the scheduler.
    if (handle) handle.destroy();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineWait::Seconds);
    h.promise().state->wakeAt = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineWait::RealSeconds);
    h.promise().state->wakeAt = Time::unscaledTimeAsDouble() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, RoutineWait::Frame); }

void WaitUntil::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineWait::Until);
    h.promise().state->until = predicate;
}

void WaitForOperation::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineWait::Operation);
    h.promise().state->operation = operation;
}

// An empty routine has nothing to wait for, so the parent goes straight on.
bool Routine::ChildAwaiter::await_ready() { return !child; }

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineState* p = parent.promise().state;
    RoutineScheduler& sched = Scheduler();
    // The child inherits owner and key, so stopping the owner's routines reaches it too. Its
    // parent link is still empty during this first run, so a child that ends at once does not
    // resume the parent from inside; returning false below does that.
    childState = sched.Launch(p->owner, p->ownerKey, child);
    child = nullptr;
    if (childState->finished) return false; // ran to its end at once: go on
    // The parent waits; the scheduler resumes it when the child ends.
    for (auto& s : sched.routines)
        if (s.get() == p) childState->parent = s;
    p->wait = RoutineWait::Child;
    p->suspendedFrame = Time::frameCount();
    return true;
}

RoutineScheduler::RoutineScheduler() = default;

// Destroying a coroutine that is not suspended is undefined, so one that is executing is left
// alone.
RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines)
        if (s->handle && !s->executing) s->handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || !owner->isActiveAndEnabled()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (owner && owner->gameObject() ? owner->gameObject()->name() : std::string("?")) +
                        "' is inactive!");
        // Release took the frame away from `routine`, so it must be destroyed by hand on this
        // path.
        h.destroy();
        return {};
    }
    auto s = Launch(owner->Life(), owner, h);
    // A routine that ended during Launch has nothing left to stop, so its handle is empty as well.
    return RoutineHandle{s->finished ? 0 : s->id};
}

std::shared_ptr<RoutineState> RoutineScheduler::Launch(const std::shared_ptr<ObjectLife>& owner, const void* key,
                                                       Routine::Handle h) {
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->id = ++lastId;
    s->owner = owner;
    s->ownerKey = key;
    h.promise().state = s.get();
    // Listed before the first resume, because a child awaited during it looks up its parent's
    // shared pointer in this list.
    routines.push_back(s);
    Resume(s);
    return s;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    s->wait = RoutineWait::None;
    s->executing = true;
    s->handle.resume();
    s->executing = false;
    // A stop requested while the routine ran could only mark it; now that it is suspended, the
    // second Cancel can destroy the frame.
    if (s->cancelled) {
        Cancel(s);
        return;
    }
    if (s->handle.done()) Finish(s);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& s) {
    s->finished = true;
    if (s->handle) {
        s->handle.destroy();
        s->handle = nullptr;
    }
    // The parent resumes within the same call, so it goes on in the frame its child ended, and a
    // chain of finished parents unwinds at once.
    if (auto parent = std::move(s->parent); parent && !parent->cancelled && !parent->finished) Resume(parent);
}

void RoutineScheduler::Cancel(const std::shared_ptr<RoutineState>& s) {
    s->cancelled = true;
    // Without its parent link, a cancelled child can't wake the routine that waited on it.
    s->parent.reset();
    if (s->executing) return; // destroyed once it suspends
    s->finished = true;
    if (s->handle) {
        s->handle.destroy();
        s->handle = nullptr;
    }
}

void RoutineScheduler::Stop(const Component* owner, RoutineHandle handle) {
    // Ids start at 1, so an empty handle matches nothing.
    for (auto& s : routines)
        if (s->id == handle.id && s->ownerKey == owner && !s->finished) {
            // Children it waits on go with it.
            for (auto& c : routines)
                if (c->parent == s) Cancel(c);
            Cancel(s);
        }
}

void RoutineScheduler::StopAll(const Component* owner) {
    StopRoutinesOnly(owner);
    CancelAllInvokes(owner);
}

void RoutineScheduler::StopRoutinesOnly(const Component* owner) {
    for (auto& s : routines)
        if (s->ownerKey == owner && !s->finished) Cancel(s);
}

int RoutineScheduler::Count(const Component* owner) const {
    int n = 0;
    for (const auto& s : routines)
        if (!s->finished && (!owner || s->ownerKey == owner)) ++n;
    return n;
}

bool RoutineScheduler::Due(const RoutineState& s) const {
    // A routine suspended in frame 10 can wake in frame 11 at the earliest, even after a wait of
    // zero seconds.
    if (s.finished || s.executing || s.suspendedFrame >= Time::frameCount()) return false;
    if (!s.owner || !s.owner->object) return false;
    switch (s.wait) {
    case RoutineWait::None:
    case RoutineWait::Frame: return true;
    // The small slack absorbs rounding in the summed clock, which could otherwise cost one more
    // frame.
    case RoutineWait::Seconds: return Time::timeAsDouble() >= s.wakeAt - 1e-9;
    case RoutineWait::RealSeconds: return Time::unscaledTimeAsDouble() >= s.wakeAt - 1e-9;
    case RoutineWait::Until: return !s.until || s.until();
    case RoutineWait::Operation: return !s.operation || s.operation->isDone();
    // Finish wakes the parent, not Tick.
    case RoutineWait::Child: return false;
    }
    return false;
}

void RoutineScheduler::Tick() {
    // Routines started during this tick wait for a later frame, so a plain
    // index walk over the growing list is safe.
    for (std::size_t i = 0; i < routines.size(); ++i) {
        // A copy, since the resumed routine may start others and make the vector reallocate.
        auto s = routines[i];
        if (Due(*s)) Resume(s);
    }
    std::erase_if(routines, [](const auto& s) { return s->finished; });

    const double now = Time::timeAsDouble();
    for (std::size_t i = 0; i < invocations.size(); ++i) {
        Invocation& inv = invocations[i];
        if (inv.cancelled || inv.scheduledFrame >= Time::frameCount() || now < inv.due - 1e-9) continue;
        if (!inv.owner || !inv.owner->object) {
            inv.cancelled = true;
            continue;
        }
        // Counted from the previous due time, not from now, so repeats don't drift: due at 1.0
        // with a rate of 0.5 and called at 1.02, the next is due at 1.5. Updating before the call
        // also lets the method cancel its own repeats.
        if (inv.repeatRate > 0) inv.due += inv.repeatRate;
        else inv.cancelled = true;
        auto call = inv.call;
        auto* target = static_cast<Component*>(inv.owner->object);
        call(target->type().self(target)); // may add invocations: `inv` is not used after this
    }
    std::erase_if(invocations, [](const Invocation& inv) { return inv.cancelled; });
}

// Looks the method up now rather than when it is due. A repeatRate of zero or less means a single
// call, and a negative delay counts as zero.
void RoutineScheduler::Invoke(Component* owner, std::string_view method, float delay, float repeatRate) {
    const MethodEntry* entry = owner->type().fields ? owner->type().fields()->FindMethod(method) : nullptr;
    if (!entry) {
        Debug::LogError("Trying to Invoke method: " + owner->type().name + "." + std::string(method) +
                        " couldn't be called.");
        return;
    }
    // Unlike Start, this drops the request without logging.
    if (!owner->isActiveAndEnabled()) return;
    invocations.push_back({owner->Life(), owner, std::string(method), entry->call,
                           Time::timeAsDouble() + std::max(delay, 0.0f), repeatRate, Time::frameCount()});
}

void RoutineScheduler::CancelInvoke(const Component* owner, std::string_view method) {
    // Only marks the entries, as this may run from inside a method Tick is calling.
    for (auto& inv : invocations)
        if (inv.ownerKey == owner && inv.method == method) inv.cancelled = true;
}

void RoutineScheduler::CancelAllInvokes(const Component* owner) {
    for (auto& inv : invocations)
        if (inv.ownerKey == owner) inv.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, std::string_view method) const {
    // Cancelled entries stay listed until the next Tick, so they must be skipped.
    for (const auto& inv : invocations)
        if (!inv.cancelled && inv.ownerKey == owner && inv.method == method) return true;
    return false;
}

bool RoutineScheduler::IsInvoking(const Component* owner) const {
    for (const auto& inv : invocations)
        if (!inv.cancelled && inv.ownerKey == owner) return true;
    return false;
}

} // namespace engine
