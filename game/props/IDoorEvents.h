#pragma once

/// A door's listener takes over the door's animation (the wardrobe).
class IDoorEvents {
public:
    virtual ~IDoorEvents() = default;
    virtual void OnDoorChanged(bool isDoorOpen) = 0;
};
