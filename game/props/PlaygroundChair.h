#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/props/CharacterOnlySeat.h"

class Interactable;
class Ride;

/// One chair of the turning ride, on its capture point: taking it turns the
/// ride on, leaving it lets the ride see whether anyone is still aboard.
class PlaygroundChair : public engine::Component, public CharacterOnlySeat {
public:
    static void Fields(engine::FieldTable<PlaygroundChair>& t);

    engine::Ref<Ride> ride;
    bool isCharacterOnChair = false;

    void OnCharacterCaptured(Interactable*) override;
    void OnCharacterReleased(Interactable*) override;

private:
    std::string CheckRide() const;
};
