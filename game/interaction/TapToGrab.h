#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Vector2.h"

class InteractableDragAndDrop;

/// Carrying for children too young to hold a drag: a tap on a thing lifts
/// it, the next tap elsewhere carries it there, a tap on the thing lets it go
/// there and a tap on the floor puts it down. The thing is held by a pointer
/// of the game's own that stays down between the taps, so it is dragged by
/// the same rules as under a finger: receivers, bites, release and cancel.
/// Off unless a grown-up switched it on in the settings panel.
class TapToGrab : public engine::Component {
public:
    static void Fields(engine::FieldTable<TapToGrab>& t);

    static constexpr std::string_view PrefKey = "TapToGrab";
    static constexpr int HeldPointerId = engine::EventSystem::FirstHeldPointerId;
    /// World depth behind which a tap on nothing is the wall, not the floor:
    /// the back of where a drag may carry things.
    static constexpr float FloorBackZ = 2.0f;
    /// Seconds a thing sent to the floor is carried before it is let go.
    static constexpr float PutDownSeconds = 0.5f;

    /// The grown-up's stored choice, else the default.
    static bool IsOn();
    static void Set(bool on);
    /// The mode where no grown-up has chosen yet (off; the runner's "tapToGrab" setting changes it).
    static inline bool defaultOn = false;
    static void RegisterRunnerSetting();

    /// What is carried now, or null.
    InteractableDragAndDrop* Held() const;

    void Awake() override;
    void Update() override;

private:
    void OnTap(const engine::PointerEventData& tap);
    void Grab(const engine::PointerEventData& tap);
    bool OnHeld(const engine::PointerEventData& tap) const;
    void MoveTo(const engine::Vector2& screen);
    void LetGo();
    static bool OnFloor(const engine::Vector2& screen);
    static engine::GameObject* DragTarget(const engine::PointerEventData& tap);

    bool holding = false; ///< the held pointer is down
    engine::Ref<engine::GameObject> heldTouch; ///< the object the held pointer drags
    engine::Vector2 heldAt;
    float putDownAt = -1; ///< game time a thing sent to the floor is let go; -1 when none is
};
