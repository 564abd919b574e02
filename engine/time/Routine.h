#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/time/AsyncOperation.h"

namespace engine {

struct RoutineState;

/// A resumable routine: a coroutine that returns Routine and waits with
/// `co_await WaitForSeconds{1}`, `co_await NextFrame{}`, `co_await operation`
/// or `co_await OtherRoutine()`. Start it with Component::StartCoroutine.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle;
        handle = nullptr;
        return h;
    }

    /// Awaiting a routine runs it as a child; the parent goes on when it ends.
    struct ChildAwaiter {
        Handle child;
        std::shared_ptr<RoutineState> childState;
        bool await_ready();
        bool await_suspend(Handle parent);
        void await_resume() {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release(), nullptr}; }

private:
    Handle handle;
};

/// Identifies a started routine for StopCoroutine. Empty when the start failed.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

enum class RoutineWait { None, Frame, Seconds, RealSeconds, Until, Operation, Child };

struct RoutineState {
    Routine::Handle handle;
    std::uint64_t id = 0;
    std::shared_ptr<ObjectLife> owner;
    const void* ownerKey = nullptr;
    RoutineWait wait = RoutineWait::None;
    double wakeAt = 0;
    int suspendedFrame = 0;
    std::function<bool()> until;
    AsyncOperationPtr operation;
    std::shared_ptr<RoutineState> parent; // waiting for this one to end
    bool executing = false;
    bool finished = false;
    bool cancelled = false;
};

/// Waits this many seconds of game (scaled) time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits this many seconds of unscaled time.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits for the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the predicate holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits for an asynchronous operation to finish.
struct WaitForOperation {
    AsyncOperationPtr operation;
    bool await_ready() const { return !operation || operation->isDone(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitForOperation operator co_await(const AsyncOperationPtr& op) { return WaitForOperation{op}; }

} // namespace engine
