#include "game/props/PlaygroundChair.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "game/props/Ride.h"

void PlaygroundChair::Fields(engine::FieldTable<PlaygroundChair>& t) {
    t.Field("ride", &PlaygroundChair::ride);
    t.Field("isCharacterOnChair", &PlaygroundChair::isCharacterOnChair);
    t.Check("ride", &PlaygroundChair::CheckRide);
}

// A chair its ride does not know of could be left turning with nobody aboard,
// or stopped under a seated child.
std::string PlaygroundChair::CheckRide() const {
    if (!ride) return {};
    for (const auto& chair : ride->chairs)
        if (chair.get() == this) return {};
    return ride->gameObject()->Path() + " does not list this chair among its chairs";
}

void PlaygroundChair::OnCharacterCaptured(Interactable*) {
    isCharacterOnChair = true;
    if (ride) ride->OnCharacterOnRide();
}

void PlaygroundChair::OnCharacterReleased(Interactable*) {
    isCharacterOnChair = false;
    engine::Debug::Log("Out");
    if (ride) ride->OnCharacterOutRide();
}
