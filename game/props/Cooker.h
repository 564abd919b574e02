#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/interaction/IReceiverStorableEvents.h"

class Door;
class ReceiverStorable;

/// The oven: the pan stored in it cooks behind the closed door, with the
/// light on, and the oven rings when it is done. Opening the door early
/// stops the cooking for good.
class Cooker : public engine::Component, public IReceiverStorableEvents {
public:
    static void Fields(engine::FieldTable<Cooker>& t);

    static constexpr float CookingSeconds = 2;

    engine::Ref<engine::GameObject> OvenLight;
    engine::Ref<::Door> OvenDoor;
    engine::Ref<::ReceiverStorable> ReceiverStorable; ///< the oven's storage container

    void Start() override;
    void OnStoredInteractable(Interactable* interactable) override;
    void OnReleasedInteractable(Interactable* interactable) override;
    void OvenAlarm();

private:
    void SetLight(bool on) const;
};
