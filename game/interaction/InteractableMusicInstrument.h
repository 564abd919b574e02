#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "game/interaction/IWearableEvents.h"
#include "game/interaction/MusicInstruments.h"

/// An instrument a character can hold: tells the play scene's band when it
/// is picked up and put down. Scenes without a band ignore it.
class InteractableMusicInstrument : public engine::Component, public IWearableEvents {
public:
    static void Fields(engine::FieldTable<InteractableMusicInstrument>& t);

    MusicInstruments Instrument = MusicInstruments::DRUM;

    void OnWearing() override;
    void OnReleaseFromWearing() override;
};
