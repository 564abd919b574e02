#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "game/interaction/InteractableWithCharacter.h"
#include "game/props/IWateringEvents.h"

class Interactable;
class RoomController;

/// The watering can. Held over a flower bed it tips and sprinkles with its
/// own looping sound; dropped on a child's head it pours over it. A can
/// left tipped by a bed that never heard it go straightens itself at its
/// next drag start or drop.
class WateringCan : public InteractableWithCharacter, public IWateringEvents {
public:
    static void Fields(engine::FieldTable<WateringCan>& t);

    engine::Ref<engine::GameObject> WateringParticles;   ///< the sprinkle over a bed
    engine::Ref<engine::GameObject> WaterSplashParticles; ///< the splash on a head
    engine::Ref<::RoomController> RoomController;       ///< fades the loop on leaving; found above when empty

    bool IsWatering() const { return isAlreadyWateringFlower; }
    bool IsPouring() const { return pourTweener.IsActive(); }
    engine::AudioSource* WateringSource() const { return wateringClipSource.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowWateringTransition() override;
    void EndWateringTransition() override;

    void OnDraggingOverCharacter(Character*) override {}
    void OnDraggingExitCharacter(Character*) override {}
    void OnReleasedOnCharacter(Character* character) override;
    void ResetCharacterContact() override;

private:
    engine::Transform* View() const;
    void StopLoop();
    void KillWateringTweens();

    engine::Ref<::Interactable> interactable;
    bool isAlreadyWateringFlower = false;
    engine::Vector3 wateringCanRotation{0, 0, 90};
    engine::Vector3 wateringPosition{0, 0.5f, 0};
    engine::Ref<engine::AudioSource> wateringClipSource;
    engine::TweenHandle wateringTweener, wateringPositionTweener;
    engine::SequenceHandle pourTweener;
};
