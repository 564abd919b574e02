#pragma once

class Interactable;

/// What a receiver hears about a dragged object. A receiver is found through
/// a collider on the receivers' layer carrying this on the same object.
class IDragAndDropEvents {
public:
    virtual ~IDragAndDropEvents() = default;
    /// Every frame while the receiver is in the dragged object's list; the
    /// first call is the only sign that the object has arrived.
    virtual void OnDraggingOver(Interactable* interactable) = 0;
    /// The object moved away, or is being released over this receiver.
    virtual void OnDragExit(Interactable* interactable) = 0;
    /// At release; true when the receiver dealt with the object, so no
    /// further receiver is asked.
    virtual bool OnDragEndedOverThis(Interactable* interactable) = 0;
};
