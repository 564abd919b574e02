#pragma once
#include "game/characters/ICaptureCharacterEvents.h"

/// The prop side of a seat that takes children only: anything else dropped on
/// it falls back, and a prop answers only the callbacks it cares about.
class CharacterOnlySeat : public ICaptureCharacterEvents {
public:
    void OnCharacterCaptured(Interactable*) override {}
    void OnCharacterReleased(Interactable*) override {}
    void OnTouchDetectorTap(Interactable*) override {}
    bool OnOtherInteractableCaptured(Interactable*) override { return false; }
    void OnDragWithoutCapturedCharacter(Interactable*) override {}
};
