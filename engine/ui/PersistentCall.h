#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {

/// A call a scene file binds to a control: a method registered by name
/// (FieldTable::Method) on the components of `target`.
///     "onClick": [{"target": "Popups/InfoWindow", "method": "OnNeutralButtonTap"}]
struct PersistentCall {
    static void Fields(FieldTable<PersistentCall>& t);

    Ref<GameObject> target;
    std::string method;

    /// Calls the method on every enabled component of the target that has
    /// it; a call that reaches nobody is an error naming the target and method.
    void Invoke() const;
};

/// Runs each call in order.
void InvokeAll(const std::vector<PersistentCall>& calls);

} // namespace engine::ui
