#pragma once
#include "engine/core/Component.h"

namespace services {

/// Starts the services when its scene loads, by touching their singletons.
/// Stands in for the loading scene's start-up until that scene exists.
class ServicesStarter : public engine::Component {
public:
    void Awake() override;
};

} // namespace services
