#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Vector3.h"
#include "game/interaction/IDragAndDropEvents.h"

class ICaptureCharacterEvents;
class Interactable;

/// A place that holds a character in a fixed pose (seat, swing, bed, bath):
/// a dropped character is parented to the anchor, frozen, posed and given a
/// face, and its prop is told. Anything else is offered to the prop.
class CaptureCharacter : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<CaptureCharacter>& t);

    engine::Ref<engine::BoxCollider2D> TouchDetector;   ///< over the seated character; off while empty
    engine::Ref<engine::Transform> ParentAnchorWhenCaptured;
    engine::Vector3 CharacterPositionWhenCaptured;      ///< local, under the anchor
    engine::Vector3 CharacterLocalRotationWhenCaptured; ///< Euler degrees of the character's View
    engine::Ref<engine::Transform> RotationAnchor;      ///< none: the rotation above is used as it is
    std::string CharacterAnimationWhenCaptured = "SitDown";
    bool CharacterEyesNormalVisible = false;
    bool CharacterEyesSmileVisible = true;
    bool CharacterEyesSurpriseVisible = false;
    bool CharacterMouthVisible = true;
    bool AllowCharacterCatch = false; ///< the seated character's CanCatchInteractables

    bool IsSomeoneCaptured() const { return isSomeoneCaptured; }
    Interactable* characterCapturedValue() const;

    void Awake() override;

    void OnDraggingOver(Interactable*) override {}
    void OnDragExit(Interactable*) override {}
    /// Seats a character on an empty capture point; anything else goes to the prop.
    bool OnDragEndedOverThis(Interactable* interactable) override;

    /// Lets the seated character go; with a pointer the same finger drags it on,
    /// null releases it without a touch.
    void ReleaseCapturedCharacter(engine::PointerEventData* eventData);
    /// Passes a tap on the touch area to the prop.
    void OnTouchDetectorTap();

private:
    ICaptureCharacterEvents* Events() const { return characterEventsOwner ? characterEvents : nullptr; }

    bool isSomeoneCaptured = false;
    engine::Ref<Interactable> characterCaptured;
    engine::Ref<engine::Component> characterEventsOwner;
    ICaptureCharacterEvents* characterEvents = nullptr; // valid while its owner lives
    /// Where a released character goes in a scene without rooms (the test room).
    engine::Ref<engine::Transform> parentBeforeCapture;
};
