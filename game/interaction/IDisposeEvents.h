#pragma once

/// Told by a disposable on the same root when it has been disposed of.
class IDisposeEvents {
public:
    virtual ~IDisposeEvents() = default;
    virtual void OnDispose() = 0;
};
