#pragma once

class Interactable;

/// What a container's listener (the oven) hears about its contents.
class IReceiverStorableEvents {
public:
    virtual ~IReceiverStorableEvents() = default;
    virtual void OnStoredInteractable(Interactable* interactable) = 0;
    virtual void OnReleasedInteractable(Interactable* interactable) = 0;
};
