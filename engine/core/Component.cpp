/*
 * Hands enable changes to the current world and coroutine or delayed-call requests to its
 * scheduler, passing `this` each time so that the scheduler knows which component they belong to.
 * Nothing about routines or invocations is kept in the component itself.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool value) {
    if (enabledSelf == value) return;
    // The flag changes before the world is told, so EnabledChanged already sees the new value. A
    // component without an owner only stores it.
    enabledSelf = value;
    if (owner) World::Current().EnabledChanged(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return World::Current().scheduler().Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { World::Current().scheduler().Stop(this, handle); }

void Component::StopAllCoroutines() {
    auto& s = World::Current().scheduler();
    // Only the routines; named invocations have CancelInvoke.
    s.StopRoutinesOnly(this);
}

void Component::Invoke(std::string_view method, float delay) {
    // A repeat rate of 0 makes this a single call; only rates above 0 repeat.
    World::Current().scheduler().Invoke(this, method, delay, 0.0f);
}

void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    World::Current().scheduler().Invoke(this, method, delay, repeatRate);
}

void Component::CancelInvoke(std::string_view method) { World::Current().scheduler().CancelInvoke(this, method); }
void Component::CancelInvoke() { World::Current().scheduler().CancelAllInvokes(this); }
bool Component::IsInvoking(std::string_view method) const { return World::Current().scheduler().IsInvoking(this, method); }
bool Component::IsInvoking() const { return World::Current().scheduler().IsInvoking(this); }

} // namespace engine
