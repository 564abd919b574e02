/*
 * Forwards the worn and released callbacks of a held object to the scene's SceneController with
 * its Instrument value, looking the controller up anew on each call so that no pointer to it has
 * to be kept valid.
 */
#include "game/interaction/InteractableMusicInstrument.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "game/rooms/SceneController.h"

namespace {

// Found quietly: a room without a band (a test room, the menu) is normal.
SceneController* Band() {
    engine::World* world = engine::World::TryCurrent();
    return world ? world->FindObjectOfType<SceneController>() : nullptr;
}

} // namespace

void InteractableMusicInstrument::Fields(engine::FieldTable<InteractableMusicInstrument>& t) {
    t.Field("Instrument", &InteractableMusicInstrument::Instrument);
}

void InteractableMusicInstrument::OnWearing() {
    if (SceneController* band = Band()) band->InstrumentWeared(Instrument);
}

void InteractableMusicInstrument::OnReleaseFromWearing() {
    if (SceneController* band = Band()) band->InstrumentReleased(Instrument);
}
