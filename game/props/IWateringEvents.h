#pragma once

/// What a flower bed asks of a watering can held over it: the can tips and
/// pours while it is there and straightens up when it leaves.
class IWateringEvents {
public:
    virtual ~IWateringEvents() = default;
    virtual void ShowWateringTransition() = 0;
    virtual void EndWateringTransition() = 0;
};
