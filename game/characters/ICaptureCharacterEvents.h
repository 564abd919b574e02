#pragma once

class Interactable;

/// A prop's side of a capture point, implemented by a component on the
/// capture point's own object.
class ICaptureCharacterEvents {
public:
    virtual ~ICaptureCharacterEvents() = default;
    /// A character has been seated.
    virtual void OnCharacterCaptured(Interactable* interactable) = 0;
    /// The seated character has been let go.
    virtual void OnCharacterReleased(Interactable* interactable) = 0;
    /// The touch area over the seated character was tapped.
    virtual void OnTouchDetectorTap(Interactable* interactable) = 0;
    /// Something other than a character, or a second character; true when the prop took it.
    virtual bool OnOtherInteractableCaptured(Interactable* interactable) = 0;
    /// Never raised by the capture point.
    virtual void OnDragWithoutCapturedCharacter(Interactable* interactable) = 0;
};
