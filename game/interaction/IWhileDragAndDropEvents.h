#pragma once

/// What a component on a dragged object's root hears about its own drag.
class IWhileDragAndDropEvents {
public:
    virtual ~IWhileDragAndDropEvents() = default;
    /// Once, when a drag starts (not on every drag event).
    virtual void OnDrag() = 0;
    /// Once, when the drag ends, after the receivers have been asked.
    virtual void OnDrop() = 0;
};
