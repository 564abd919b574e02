#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// What a raycaster found under a pointer.
struct RaycastResult {
    Ref<GameObject> gameObject;
    float distance = 0;      ///< along the camera ray; UI hits are 0
    int sortingLayer = 0;    ///< higher first: UI canvases above the world
    int sortingOrder = 0;    ///< within a layer, higher first
    int depth = 0;           ///< UI hierarchy depth, deeper (drawn later) first
    Vector3 worldPosition;
    Vector2 screenPosition;
    bool valid() const { return static_cast<bool>(gameObject); }
};

/// One finger's gesture as the handlers see it. The event system keeps one
/// per finger for the whole gesture; handlers may change `pointerDrag` and
/// `pointerPress` to hand the gesture to another object.
struct PointerEventData {
    int pointerId = 0;              ///< the finger
    Vector2 position;               ///< now, screen pixels from the bottom-left
    Vector2 pressPosition;          ///< where the finger went down
    Vector2 delta;                  ///< since the last event
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;   ///< hit at the press
    Ref<GameObject> pointerPress;   ///< receives up and click
    Ref<GameObject> pointerDrag;    ///< receives the drag events
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;              ///< a handler may mark it handled
    int clickCount = 0;
    float clickTime = 0;

    void Use() { used = true; }
};

} // namespace engine
