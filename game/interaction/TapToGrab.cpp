#include "game/interaction/TapToGrab.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/log/Debug.h"
#include "engine/platform/StoredSwitch.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/characters/CaptureCharacterTouch.h"
#include "game/characters/CharacterSelectionButtonRelay.h"
#include "game/characters/CharacterSelectionDock.h"
#include "game/characters/ReleaseWearable.h"
#include "game/interaction/DragAndDropFromCluster.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/props/BalloonDispenserDragAndDrop.h"
#include "game/props/PenguinHatReleaser.h"

using engine::EventSystem;
using engine::PointerPhase;
using engine::Vector2;

void TapToGrab::Fields(engine::FieldTable<TapToGrab>& t) {
    t.State("holding", &TapToGrab::holding);
    t.State("heldTouch", &TapToGrab::heldTouch);
    t.State("putDownAt", &TapToGrab::putDownAt);
}

bool TapToGrab::IsOn() { return engine::StoredSwitch::IsOn(PrefKey, defaultOn); }

void TapToGrab::Set(bool on) { engine::StoredSwitch::Set(PrefKey, on); }

void TapToGrab::RegisterRunnerSetting() {
    engine::StoredSwitch::RegisterDefault(
        "tapToGrab", defaultOn,
        "on or off: a tap lifts a thing and the next taps carry it, until a grown-up switches it in the settings "
        "panel (default off)");
}

void TapToGrab::Awake() {
    engine::DontDestroyOnLoad(transform()->root()->gameObject()); // it carries things in every scene
    EventSystem::Current().tapped.Subscribe(this, [this](const engine::PointerEventData& tap) { OnTap(tap); });
}

InteractableDragAndDrop* TapToGrab::Held() const {
    if (!holding || !heldTouch) return nullptr;
    auto* drag = heldTouch->GetComponent<InteractableDragAndDrop>();
    return drag && drag->IsDragging ? drag : nullptr;
}

void TapToGrab::Update() {
    if (!holding) return;
    // The drag ends by its own rules too (a room change, the title, eaten,
    // taken out of play): the held pointer follows.
    if (!Held() || !IsOn()) {
        LetGo();
        return;
    }
    if (putDownAt >= 0 && engine::Time::time() >= putDownAt) LetGo();
}

namespace {

/// Whether a drag begun on `target` carries a thing: its own, or one it hands
/// the finger to (a character from the dock, a worn hat, a seated rider, one
/// from a bowl or the balloon stand). Sliders, curtains and blankets are
/// pulled, not carried: a tap leaves them to their own tap.
bool Carries(const engine::GameObject* target) {
    return target->GetComponent<InteractableDragAndDrop>() || target->GetComponent<CharacterSelectionButtonRelay>() ||
           target->GetComponent<ReleaseWearable>() || target->GetComponent<CaptureCharacterTouch>() ||
           target->GetComponent<DragAndDropFromCluster>() || target->GetComponent<BalloonDispenserDragAndDrop>() ||
           target->GetComponent<PenguinHatReleaser>();
}

} // namespace

engine::GameObject* TapToGrab::DragTarget(const engine::PointerEventData& tap) {
    return engine::ExecuteEvents::GetEventHandler<engine::IBeginDragHandler>(tap.pointerPressRaycast.gameObject.get());
}

bool TapToGrab::OnHeld(const engine::PointerEventData& tap) const {
    if (DragTarget(tap) == heldTouch.get()) return true;
    // Any touch area of the carried thing (a character's head or hands) is the thing.
    const engine::GameObject* hit = tap.pointerPressRaycast.gameObject.get();
    const InteractableDragAndDrop* held = Held();
    return hit && held && held->Interactable && hit->GetComponentInParent<Interactable>() == held->Interactable.get();
}

void TapToGrab::OnTap(const engine::PointerEventData& tap) {
    if (!IsOn()) return;
    // The grown-ups' buttons, the arrows and the menus do their own thing.
    if (tap.pointerPressRaycast.valid() && tap.pointerPressRaycast.sortingLayer > 0) return;
    if (!Held()) {
        if (holding) LetGo();
        Grab(tap);
        return;
    }
    putDownAt = -1;
    if (OnHeld(tap)) {
        LetGo(); // a release where it is, as a finger's would be
        return;
    }
    MoveTo(tap.position);
    if (!tap.pointerPressRaycast.valid() && OnFloor(tap.position)) putDownAt = engine::Time::time() + PutDownSeconds;
}

void TapToGrab::Grab(const engine::PointerEventData& tap) {
    engine::GameObject* target = DragTarget(tap);
    if (!target || !Carries(target)) return;
    EventSystem& events = EventSystem::Current();
    // Past the drag threshold, so the press becomes a drag as under a finger.
    const float lift = 1.5f * events.pixelDragThreshold * static_cast<float>(engine::Screen::height) / 1080.0f;
    holding = true;
    heldAt = tap.position;
    events.Process({PointerPhase::Down, HeldPointerId, heldAt});
    // A thing may hand the drag on to another (the dock, a worn hat, a cluster).
    auto caught = [&] {
        const engine::PointerEventData* pointer = events.GetPointer(HeldPointerId);
        heldTouch = pointer ? pointer->pointerDrag.get() : nullptr;
        return Held() != nullptr;
    };
    MoveTo(tap.position + Vector2(0, lift));
    // The dock lets its character out only to a longer pull.
    if (!caught() && target->GetComponent<CharacterSelectionButtonRelay>()) {
        MoveTo(tap.position + Vector2(0, CharacterSelectionDock::PullPixels + lift));
        caught();
    }
    if (!Held()) {
        LetGo();
        return;
    }
    // A drag handed on starts without a finger point: give it this one.
    MoveTo(heldAt);
}

void TapToGrab::MoveTo(const Vector2& screen) {
    heldAt = screen;
    EventSystem::Current().Process({PointerPhase::Move, HeldPointerId, heldAt});
}

void TapToGrab::LetGo() {
    holding = false;
    putDownAt = -1;
    heldTouch = nullptr;
    EventSystem::Current().Process({PointerPhase::Up, HeldPointerId, heldAt});
}

bool TapToGrab::OnFloor(const Vector2& screen) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return true;
    engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    if (ray.direction.y >= 0) return false; // level or up: the wall
    float distance = -ray.origin.y / ray.direction.y;
    return ray.GetPoint(distance).z <= FloorBackZ;
}
