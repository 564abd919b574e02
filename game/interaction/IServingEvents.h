#pragma once

/// Told by a server on the same root each time it has poured into a container.
class IServingEvents {
public:
    virtual ~IServingEvents() = default;
    virtual void OnServedContent() = 0;
};
