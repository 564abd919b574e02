#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/math/Vector3.h"
#include "engine/time/Routine.h"

/// A decoration that hops on the spot every `delay` seconds.
class MenuObject : public engine::Component {
public:
    static void Fields(engine::FieldTable<MenuObject>& t);

    static constexpr float HopHeight = 0.3f;  ///< world units above the resting y
    static constexpr float HopSeconds = 0.2f; ///< up, and again down

    float delay = 1.0f; ///< seconds from one hop's start to the next

    void Awake() override;
    void OnEnable() override;
    void Hop();

private:
    engine::Routine HopLoop();

    engine::Vector3 originalPosition; ///< world position taken at creation
};
