#pragma once
#include "engine/core/Component.h"

class Character;

/// Base of objects that react to being held over a character's head; only
/// the head receiver of a character calls these.
class InteractableWithCharacter : public engine::Component {
public:
    /// Every frame while the object is held over the head.
    virtual void OnDraggingOverCharacter(Character* character) = 0;
    /// It left the head, or is being released there.
    virtual void OnDraggingExitCharacter(Character* character) = 0;
    /// Dropped on the head, after the exit call.
    virtual void OnReleasedOnCharacter(Character* character) = 0;
    /// Called by the object's own drag when it starts and when it ends: a
    /// receiver in front of the head may take the drop, and then the head
    /// never sends its exit, so contact state must not outlive the gesture.
    virtual void ResetCharacterContact() {}
};
