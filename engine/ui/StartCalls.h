#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/ui/PersistentCall.h"

namespace engine::ui {

/// Calls bound in a scene file, run once when the scene starts, after every
/// object of the scene has been created and enabled.
///     {"type": "StartCalls", "fields": {"onStart": [{"target": "Characters/Mia", "method": "ShowEyesNormal"}]}}
class StartCalls : public Component {
public:
    static void Fields(FieldTable<StartCalls>& t) { t.Field("onStart", &StartCalls::onStart); }

    std::vector<PersistentCall> onStart;

    void Start() override { InvokeAll(onStart); }
};

} // namespace engine::ui
