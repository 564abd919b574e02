/*
 * Turns a view while characters sit on its chairs. The chairs report in: a character taking one
 * starts the ride, and one leaving makes it look through the list and stop when no chair is taken.
 */
#include "game/props/Ride.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListChecks.h"
#include "engine/time/Time.h"
#include "game/props/PlaygroundChair.h"

void Ride::Fields(engine::FieldTable<Ride>& t) {
    t.Field("chairs", &Ride::chairs);
    t.Field("view", &Ride::view);
    t.State("isRideOn", &Ride::isRideOn);
    t.State("isRideEmpty", &Ride::isRideEmpty);
    t.Check("chairs", &Ride::CheckChairs);
}

// A chair that does not name this ride back would turn it on and never let it stop.
std::string Ride::CheckChairs() const {
    // Must come first, as the loop below dereferences the entries unchecked.
    if (std::string fault = engine::CheckEntriesSet(chairs); !fault.empty()) return fault;
    for (std::size_t i = 0; i < chairs.size(); ++i)
        if (chairs[i]->ride.get() != this)
            return "[" + std::to_string(i) + "] " + chairs[i]->gameObject()->Path() + " belongs to " +
                   (chairs[i]->ride ? chairs[i]->ride->gameObject()->Path() : std::string("no ride"));
    return {};
}

void Ride::OnCharacterOnRide() {
    isRideEmpty = false;
    isRideOn = true;
}

void Ride::OnCharacterOutRide() {
    // The chair being left must have cleared its own flag before calling, as PlaygroundChair does,
    // or it would still count as taken.
    for (const auto& chair : chairs)
        if (chair && chair->isCharacterOnChair) return;
    isRideOn = false;
    isRideEmpty = true;
}

void Ride::Update() {
    if (!isRideOn || !view) return;
    // Scaled by frame time: 0.2 degrees in a 0.02 s frame, a full turn in 36 s.
    view->Rotate(engine::Vector3(0, DegreesPerSecond * engine::Time::deltaTime(), 0), engine::Space::Self);
}
