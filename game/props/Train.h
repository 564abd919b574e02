#pragma once
#include "engine/anim/PathFollower.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/props/CharacterOnlySeat.h"

class Interactable;

/// The little train, on its wagon's capture point: engine and wagon run round
/// their track while a character rides, stop where they are when it gets off,
/// and run on by themselves when the room is shown again with the rider aboard.
class Train : public engine::Component, public CharacterOnlySeat {
public:
    static void Fields(engine::FieldTable<Train>& t);

    engine::Ref<engine::PathFollower> TrainPathAnimator;
    engine::Ref<engine::PathFollower> WagonPathAnimator;

    bool IsRunning() const;

    void OnEnable() override;
    void Update() override;

    void OnCharacterCaptured(Interactable*) override;
    void OnCharacterReleased(Interactable*) override;

private:
    void PlayBoth();
    void PauseBoth();

    bool shouldRunTrain = false;
    bool isCharacterOnTrain = false;
};
