#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/tween/TweenHandle.h"
#include "game/props/CharacterOnlySeat.h"

class Interactable;

/// The swing, on its capture point: a tap on the seat (or on the child sitting
/// on it) swings it out and back in six seconds; taps while it swings are ignored.
class Swing : public engine::Component, public CharacterOnlySeat, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Swing>& t);

    engine::Ref<engine::Transform> SwingSeat; ///< tilts about its local x axis
    static constexpr float timeToBalance = 1.0f;
    static constexpr float balanceAngle = 40.0f;

    bool IsBalancing() const { return isBalancing; }
    /// Starts the swing; false while it already swings.
    bool Balance();

    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData&) override { Balance(); }

    void OnCharacterCaptured(Interactable* interactable) override;
    void OnCharacterReleased(Interactable*) override;
    void OnTouchDetectorTap(Interactable*) override { Balance(); }

private:
    bool isBalancing = false;
    engine::Ref<Interactable> characterOnSwing;
    std::array<engine::TweenHandle, 7> swingTweens;
};
