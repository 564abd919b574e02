#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/Routine.h"

namespace engine {

class Component;

/// Runs the routines and named invocations of the world's components, once
/// per frame after Update. A wait always lasts into a later frame.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const Component* owner, RoutineHandle handle);
    /// Routines and invocations of the owner.
    void StopAll(const Component* owner);
    void StopRoutinesOnly(const Component* owner);
    /// Routines still running (of one owner, or all).
    int Count(const Component* owner = nullptr) const;

    void Invoke(Component* owner, std::string_view method, float delay, float repeatRate);
    void CancelInvoke(const Component* owner, std::string_view method);
    void CancelAllInvokes(const Component* owner);
    bool IsInvoking(const Component* owner, std::string_view method) const;
    bool IsInvoking(const Component* owner) const;

    void Tick();

    /// The routine being resumed, for the awaiters.
    static RoutineState* Running(Routine::Handle h) { return h.promise().state; }

private:
    friend struct Routine::ChildAwaiter;
    std::shared_ptr<RoutineState> Launch(const std::shared_ptr<ObjectLife>& owner, const void* key, Routine::Handle h);
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(const std::shared_ptr<RoutineState>& s);
    void Cancel(const std::shared_ptr<RoutineState>& s);
    bool Due(const RoutineState& s) const;

    struct Invocation {
        std::shared_ptr<ObjectLife> owner;
        const void* ownerKey;
        std::string method;
        std::function<void(void*)> call;
        double due;
        float repeatRate;
        int scheduledFrame;
        bool cancelled = false;
    };

    std::vector<std::shared_ptr<RoutineState>> routines;
    std::vector<Invocation> invocations;
    std::uint64_t lastId = 0;
    bool ticking = false;
};

} // namespace engine
