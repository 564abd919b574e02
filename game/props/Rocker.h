#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/tween/TweenHandle.h"
#include "game/props/CharacterOnlySeat.h"

class Interactable;

/// The rocking animal, on its capture point: rocks while a character sits on
/// it and settles upright within a half swing of being left; a tap turns the
/// giraffe into the zebra and back.
class Rocker : public engine::Component, public CharacterOnlySeat, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Rocker>& t);

    engine::Ref<engine::Transform> RockerView; ///< what rocks, about its local z axis
    engine::Ref<engine::GameObject> RockerGiraffe;
    engine::Ref<engine::GameObject> RockerZebra;
    static constexpr float balanceDir = 10.0f;
    static constexpr float Heading = 330.0f; ///< the animal turned a little towards the room
    static constexpr float HalfSwing = 0.4666666f;

    bool IsShowingGiraffe() const { return isShowingGiraffe; }
    bool IsRocking() const { return balancingTween.IsActive(); }
    /// Giraffe to zebra or back, with a sound and a sparkle.
    void SwitchAnimal();

    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData&) override { SwitchAnimal(); }

    void OnCharacterCaptured(Interactable* interactable) override;
    void OnCharacterReleased(Interactable*) override { characterSitted = nullptr; }
    void OnTouchDetectorTap(Interactable*) override { SwitchAnimal(); }

private:
    void ShowAnimal();
    void StartRocking();
    void Rock(float towards);
    void Settle();

    bool isShowingGiraffe = true;
    engine::TweenHandle startBalanceTween, balancingTween, endBalanceTween;
    engine::Ref<Interactable> characterSitted;
};
