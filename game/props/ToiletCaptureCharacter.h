/*
 * Ties a capture point to a Toilet; only the capture callback does any work, so releases, taps and
 * drags have no effect here.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/characters/ICaptureCharacterEvents.h"

class Toilet;

/// The toilet's side of its capture point: a seated character closes the doors.
class ToiletCaptureCharacter : public engine::Component, public ICaptureCharacterEvents {
public:
    static void Fields(engine::FieldTable<ToiletCaptureCharacter>& t);

    // The leading :: is needed because the member has the same name as the class.
    engine::Ref<::Toilet> Toilet;

    void OnCharacterCaptured(Interactable* interactable) override;
    void OnCharacterReleased(Interactable*) override {}
    void OnTouchDetectorTap(Interactable*) override {}
    bool OnOtherInteractableCaptured(Interactable*) override { return false; }
    void OnDragWithoutCapturedCharacter(Interactable*) override {}
};
