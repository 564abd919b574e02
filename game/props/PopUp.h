#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// A helper for buttons and animation events that hide a popup.
class PopUp : public engine::Component {
public:
    /// Deactivates `_target`; nothing when it is none.
    void CLose(engine::GameObject* _target);
};
