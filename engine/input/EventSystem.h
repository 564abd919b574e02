#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"

namespace engine {

class Collider2D;
class Graphic;

/// Turns fingers into pointer events: down, up, click (released on the
/// pressed object without a drag), begin drag once the finger has moved the
/// drag threshold, drag, end drag. What a finger touches is found by a ray
/// cast over the UI (above the world, in canvas order) and the 2D touch
/// areas along the main camera's ray (nearest first). Each finger is its own
/// gesture; an object dragged by one finger ignores the others. A palm starts
/// nothing: a finger put down while two others are down, or the third of
/// fingers put down within `palmSeconds` of each other (the earlier ones are
/// let go without a click). Pointer ids from `FirstHeldPointerId` up are no
/// finger: the game itself holds them down (a thing carried between taps),
/// so they count for no palm and no finger count.
class EventSystem {
public:
    /// The current world's event system.
    static EventSystem& Current();

    /// Movement before a press turns into a drag, in pixels at 1080 pixels of
    /// screen height (scaled with the screen).
    float pixelDragThreshold = 10;
    /// Fingers put down closer together in time than this, three or more, are a palm.
    float palmSeconds = 0.06f;

    static constexpr int FirstHeldPointerId = 1 << 24;
    static bool IsFinger(int pointerId) { return pointerId < FirstHeldPointerId; }
    /// A finger lifted without having dragged or moved the drag threshold,
    /// whatever it pressed (or nothing): every tap, after its own up and click.
    Event<const PointerEventData&> tapped;

    /// Everything under a screen point, best first.
    void RaycastAll(const Vector2& screen, std::vector<RaycastResult>& results);
    /// The gesture of a finger that is down, or null.
    PointerEventData* GetPointer(int pointerId);
    /// Fingers down (held pointers are no finger).
    int PointerCount() const;
    /// Fingers put down since the world began, by any finger; two reads tell
    /// whether another finger came and went in between.
    std::uint64_t PressCount() const { return presses; }
    /// Whether that finger is down as part of a palm (it starts nothing).
    bool IsPalm(int pointerId) const { return palms.count(pointerId) > 0; }
    /// Whether some finger drags this object.
    bool IsDragged(const GameObject* object) const;
    /// The gesture of the finger (or held pointer) that drags this object, or null.
    PointerEventData* DraggedBy(const GameObject* object);

    void Process(const PointerInput& input);
    void AddTouchArea(Collider2D* area);
    void RemoveTouchArea(Collider2D* area);
    void AddGraphic(Graphic* graphic);
    void RemoveGraphic(Graphic* graphic);

    // The per-frame input of the world, drained by its Input phase.
    std::vector<PointerInput> pendingPointers;
    std::vector<KeyInput> pendingKeys;
    std::vector<KeyCode> keysThisFrame, keysHeld;
    void BeginFrame();

private:
    void Down(PointerEventData& d);
    void Move(PointerEventData& d);
    void Up(PointerEventData& d);
    void Reject(int pointerId);
    RaycastResult FirstHit(const Vector2& screen);
    float DragThreshold() const;

    std::map<int, PointerEventData> pointers; // node addresses stay put for handlers
    std::uint64_t presses = 0;
    std::set<int> palms;
    struct RecentDown {
        float time;
        int pointerId;
    };
    std::vector<RecentDown> recentDowns;
    std::vector<Collider2D*> touchAreas;
    std::vector<Graphic*> graphics;
    std::vector<RaycastResult> hits;
};

} // namespace engine
