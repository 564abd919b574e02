#pragma once

/// Told by a wearable on the same root when it is put on and taken off.
class IWearableEvents {
public:
    virtual ~IWearableEvents() = default;
    virtual void OnWearing() = 0;
    virtual void OnReleaseFromWearing() = 0;
};
