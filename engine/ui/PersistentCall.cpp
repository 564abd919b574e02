/*
 * Resolves a method name to registered methods at the moment of the call and runs it on each
 * fitting component of the target. InvokeAll feeds it a list of calls, and a call that fails logs
 * an error without stopping those after it.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"

namespace engine::ui {

void PersistentCall::Fields(FieldTable<PersistentCall>& t) {
    t.Field("target", &PersistentCall::target);
    t.Field("method", &PersistentCall::method);
}

void PersistentCall::Invoke() const {
    if (!target) {
        Debug::LogError("[UI] The target of " + method + " is gone");
        return;
    }
    // A copy: a receiver may add or remove components.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target->components()) receivers.emplace_back(c.get());
    bool received = false;
    for (const Ref<Component>& c : receivers) {
        // Checked just before each call, not when the list is built, because an earlier receiver
        // may have destroyed or disabled this one.
        if (!c || !c->isActiveAndEnabled() || !c->type().fields) continue;
        const MethodEntry* entry = c->type().fields()->FindMethod(method);
        if (!entry) continue;
        entry->call(c->type().self(c.get()));
        // Finding the method is enough to count as received; its outcome is not looked at.
        received = true;
    }
    if (!received) Debug::LogError("[UI] " + target->name() + " has no enabled receiver of " + method);
}

void InvokeAll(const std::vector<PersistentCall>& calls) {
    // A copy: a call may close the popup that owns the list.
    const std::vector<PersistentCall> snapshot = calls;
    for (const PersistentCall& call : snapshot) call.Invoke();
}

} // namespace engine::ui
