#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/tween/TweenHandle.h"

class Interactable;

/// The toilet with its two doors, on the doors' touch area: a tap opens or
/// closes them; a character can sit only while they are open, and then they
/// close, it flushes after a while and they open again.
class Toilet : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Toilet>& t);

    engine::Ref<engine::GameObject> CaptureCharacter;         ///< the capture point; active only while open
    engine::Ref<engine::GameObject> TouchDetector_TapOnDoor;  ///< the doors' touch area
    engine::Ref<engine::GameObject> CaptureCharacterTouch;    ///< the touch area over a seated character
    engine::Ref<engine::Transform> LeftDoor;
    engine::Ref<engine::Transform> RightDoor;

    static constexpr float DoorSeconds = 0.3f;
    static constexpr float BusinessSeconds = 2.0f;

    bool IsDoorOpen() const { return isDoorOpen; }
    bool IsBusy() const { return isBusy; }

    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// Opens or closes the doors; false while they move or a character is inside.
    bool Tap();
    void OpenDoor();
    void CloseDoor(bool isCharacterInside);
    void OnCharacterInside(Interactable* character);
    void AfterBusiness();

private:
    void RotateDoors(float angle, bool freeWhenDone);

    bool isDoorOpen = false;
    bool isBusy = false;
    engine::TweenHandle leftTweener, rightTweener;
};
