#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/interaction/IServingEvents.h"

class InteractableServing;

/// The jug: full, it pours three times (half height after the first two,
/// empty after the third); the tap fills it again once it has poured.
class Jug : public engine::Component, public IServingEvents {
public:
    static void Fields(engine::FieldTable<Jug>& t);

    static constexpr std::int32_t Servings = 3;

    engine::Ref<engine::GameObject> JugContent; ///< the liquid

    void Start() override;
    void OnServedContent() override;
    /// Only a jug that has poured: full again, with the refill sound.
    void Refill();
    std::int32_t ServingsLeft() const { return numServings; }

private:
    engine::Ref<::InteractableServing> interactableServing;
    std::int32_t numServings = Servings;
};
