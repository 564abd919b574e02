/*
 * Turns queued pointer and key input into gestures and delivers them to the objects under each
 * pointer. A hook on the world's Input phase updates the keys first, then hands each pointer
 * record to Process, which keeps one PointerEventData per id, filters out palms and passes the
 * rest to Down, Move and Up. These find their target through RaycastAll, over the registered
 * graphics and touch areas, and call handlers through ExecuteEvents. The hook is added by the
 * first call to Current, and the Input functions at the end queue into or read that same system.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Collider2D.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

// UI is hit before anything in the world.
constexpr int UiLayer = 1, WorldLayer = 0;

/// Sibling indices from the root: later in this order is drawn later, on top.
std::vector<int> DrawOrder(const Transform* t) {
    std::vector<int> order;
    for (; t; t = t->parent()) order.push_back(t->GetSiblingIndex());
    // Indices are gathered from the leaf upwards, but vectors compare from the front, so the root
    // must come first. A parent's list is a prefix of its child's and sorts earlier: {0, 2} < {0,
    // 2, 0} < {0, 3}, which puts a child above its parent and below the parent's next sibling.
    std::reverse(order.begin(), order.end());
    return order;
}

struct Hooked {
    explicit Hooked(EventSystem* system) {
        World::Current().AddHook(FramePhase::Input, [system] {
            system->BeginFrame();
            // The queue is emptied before any handler runs. Input pushed by a handler then waits
            // for the next Input phase instead of growing the vector being walked.
            auto inputs = std::move(system->pendingPointers);
            system->pendingPointers.clear();
            for (const auto& in : inputs) system->Process(in);
        });
    }
};

} // namespace

EventSystem& EventSystem::Current() {
    World& w = World::Current();
    auto& system = w.Service<EventSystem>();
    struct Once {
        bool hooked = false;
    };
    auto& once = w.Service<Once>();
    if (!once.hooked) {
        // The flag is a service of the same world as the system, so the hook is added once per
        // world. It is set before hooking, so a nested call to Current would not add a second one.
        once.hooked = true;
        Hooked hook(&system);
    }
    return system;
}

void EventSystem::BeginFrame() {
    keysThisFrame.clear();
    // Records are replayed in order, so a key pressed and released between two frames still shows
    // in keysThisFrame though it is no longer in keysHeld. Repeated downs without a release leave
    // one held entry, which a single release removes.
    for (const KeyInput& k : pendingKeys) {
        auto held = std::find(keysHeld.begin(), keysHeld.end(), k.key);
        if (k.down) {
            keysThisFrame.push_back(k.key);
            if (held == keysHeld.end()) keysHeld.push_back(k.key);
        } else if (held != keysHeld.end()) {
            keysHeld.erase(held);
        }
    }
    pendingKeys.clear();
}

float EventSystem::DragThreshold() const {
    // With the default of 10, a screen 720 pixels high gives 10 * 720 / 1080, about 6.7 pixels.
    return pixelDragThreshold * static_cast<float>(Screen::height) / 1080.0f;
}

void EventSystem::AddTouchArea(Collider2D* area) {
    // The search keeps an area added twice from being hit twice. The list holds plain pointers, so
    // an area must be removed before it is destroyed; Collider2D does so in OnDisable.
    if (std::find(touchAreas.begin(), touchAreas.end(), area) == touchAreas.end()) touchAreas.push_back(area);
}
void EventSystem::RemoveTouchArea(Collider2D* area) { std::erase(touchAreas, area); }
void EventSystem::AddGraphic(Graphic* g) {
    if (std::find(graphics.begin(), graphics.end(), g) == graphics.end()) graphics.push_back(g);
}
void EventSystem::RemoveGraphic(Graphic* g) { std::erase(graphics, g); }

void EventSystem::RaycastAll(const Vector2& screen, std::vector<RaycastResult>& results) {
    results.clear();
    for (Graphic* g : graphics) {
        if (!g->raycastTarget || !g->ContainsScreenPoint(screen) || !CanvasGroup::BlocksRaycasts(g->gameObject()) ||
            !ui::ScrollRect::ShowsPoint(g->gameObject(), screen))
            continue;
        Canvas* canvas = g->canvas();
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.sortingLayer = UiLayer;
        r.sortingOrder = canvas ? canvas->sortingOrder : 0;
        r.screenPosition = screen;
        r.worldPosition = g->transform()->position();
        results.push_back(r);
    }
    if (Camera* cam = Camera::main(); cam && !touchAreas.empty()) {
        Ray ray = cam->ScreenPointToRay(Vector3(screen.x, screen.y, 0));
        for (Collider2D* area : touchAreas)
            if (auto d = area->Intersect(ray)) {
                RaycastResult r;
                r.gameObject = area->gameObject();
                r.sortingLayer = WorldLayer;
                r.distance = *d;
                r.screenPosition = screen;
                r.worldPosition = ray.GetPoint(*d);
                results.push_back(r);
            }
    }
    // The sort is stable, so full ties keep registration order: of two touch areas at the same
    // distance, the one added first wins.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
        if (a.sortingLayer == UiLayer) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
            return DrawOrder(a.gameObject->transform()) > DrawOrder(b.gameObject->transform());
        }
        return a.distance < b.distance;
    });
}

RaycastResult EventSystem::FirstHit(const Vector2& screen) {
    RaycastAll(screen, hits);
    return hits.empty() ? RaycastResult{} : hits.front();
}

PointerEventData* EventSystem::GetPointer(int pointerId) {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

int EventSystem::PointerCount() const {
    int fingers = 0;
    for (const auto& entry : pointers) fingers += IsFinger(entry.first) ? 1 : 0;
    return fingers;
}

bool EventSystem::IsDragged(const GameObject* object) const {
    for (const auto& [id, d] : pointers)
        if (d.pointerDrag.get() == object && object) return true;
    return false;
}

PointerEventData* EventSystem::DraggedBy(const GameObject* object) {
    if (!object) return nullptr;
    for (auto& [id, d] : pointers)
        if (d.pointerDrag.get() == object) return &d;
    return nullptr;
}

void EventSystem::Process(const PointerInput& in) {
    if (in.phase == PointerPhase::Down) {
        if (pointers.count(in.pointerId)) { // a lost release
            // The old gesture ends at its last known position, so its handlers get their up and
            // end drag before the new press starts. A palm has nothing left to end. No tap is
            // raised on this path.
            if (!IsPalm(in.pointerId)) Up(pointers[in.pointerId]);
            pointers.erase(in.pointerId);
            palms.erase(in.pointerId);
        }
        PointerEventData& d = pointers[in.pointerId];
        d = PointerEventData{};
        d.pointerId = in.pointerId;
        d.position = d.pressPosition = in.position;
        if (!IsFinger(in.pointerId)) {
            Down(d);
            return;
        }
        ++presses;
        const float now = Time::unscaledTime();
        std::erase_if(recentDowns, [&](const RecentDown& r) { return now - r.time > palmSeconds; });
        // A finger keeps just its latest press here, so one finger tapping three times quickly is
        // no burst.
        std::erase_if(recentDowns, [&](const RecentDown& r) { return r.pointerId == in.pointerId; });
        recentDowns.push_back({now, in.pointerId});
        // With palmSeconds at 0.06, presses at 0.00, 0.03 and 0.05 are a burst and all three
        // fingers are rejected. At 0.00, 0.04 and 0.08 the first has expired, so there is no
        // burst; if all three are still down, the crowd test ignores the third alone and the first
        // two carry on.
        const bool burst = recentDowns.size() >= 3;
        const bool crowded = PointerCount() >= 3; // this finger is already listed
        if (burst || crowded) {
            if (burst)
                for (const RecentDown& r : recentDowns) Reject(r.pointerId);
            palms.insert(in.pointerId);
            return;
        }
        Down(d);
        return;
    }
    auto it = pointers.find(in.pointerId);
    if (it == pointers.end()) return; // a move or release without a press
    PointerEventData& d = it->second;
    // The delta needs the previous position, so it is taken before the overwrite. Palms are
    // tracked as well, though their handlers hear nothing.
    d.delta = in.position - d.position;
    d.position = in.position;
    const bool palm = IsPalm(in.pointerId);
    if (in.phase == PointerPhase::Move) {
        if (!palm) Move(d);
    } else {
        // Decided before Up, which clears dragging.
        const bool tap = !palm && IsFinger(in.pointerId) && !d.dragging &&
                         (d.position - d.pressPosition).magnitude() < DragThreshold();
        if (!palm) Up(d);
        // The listeners get a copy because the entry is erased first; during tapped, this finger
        // is already gone from PointerCount and GetPointer.
        const PointerEventData lifted = d;
        pointers.erase(in.pointerId);
        palms.erase(in.pointerId);
        if (tap) tapped.Invoke(lifted);
    }
}

void EventSystem::Reject(int pointerId) {
    auto it = pointers.find(pointerId);
    // A finger that has already lifted has no entry, and one already marked as a palm fails the
    // insert, so a gesture is let go at most once.
    if (it == pointers.end() || !palms.insert(pointerId).second) return;
    // Let go of what it pressed without a click; a drag already begun ends
    // where it is, as any release would.
    PointerEventData& d = it->second;
    d.eligibleForClick = false;
    if (d.pointerPress) ExecuteEvents::PointerUp(d.pointerPress.get(), d);
    if (d.pointerDrag && d.dragging) ExecuteEvents::EndDrag(d.pointerDrag.get(), d);
    d.dragging = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
}

void EventSystem::Down(PointerEventData& d) {
    d.pointerCurrentRaycast = d.pointerPressRaycast = FirstHit(d.position);
    GameObject* hit = d.pointerCurrentRaycast.gameObject.get();
    d.pointerEnter = hit;
    d.eligibleForClick = true;
    d.clickTime = Time::unscaledTime();
    // The drag target is looked up before the press runs, so a press handler
    // that hands the gesture on (pointerDrag) is not overridden.
    GameObject* dragTarget = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    // This must come before pointerDrag is set below, or the finger would find itself. IsDragged
    // looks at pointerDrag alone, so an object counts as held from the press on, even before the
    // drag threshold is reached.
    if (dragTarget && IsDragged(dragTarget)) {
        // Another finger holds it: this finger's gesture touches nothing.
        d.eligibleForClick = false;
        return;
    }
    d.pointerDrag = dragTarget;
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, d, [](IPointerDownHandler& h, PointerEventData& e) { h.OnPointerDown(e); });
    // With no down handler on the way up, the nearest click handler becomes the pressed object, so
    // that Up can match it. A pointerPress already set by a down handler is kept.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (!d.pointerPress) d.pointerPress = pressed;
}

void EventSystem::Move(PointerEventData& d) {
    d.pointerCurrentRaycast = FirstHit(d.position);
    // Measured from the press position, not summed over moves, so a finger jittering in place
    // starts no drag. Exactly the threshold is a drag, matching the strict comparison for taps in
    // Process.
    if (d.pointerDrag && !d.dragging && (d.position - d.pressPosition).magnitude() >= DragThreshold()) {
        d.dragging = true;
        d.eligibleForClick = false; // a click is a release without a drag
        ExecuteEvents::BeginDrag(d.pointerDrag.get(), d);
    }
    // Tested again because a begin drag handler may have changed pointerDrag. Otherwise the move
    // that starts a drag also delivers its first OnDrag.
    if (!d.dragging || !d.pointerDrag) return;
    // A drag cancels the press on anything else.
    if (d.pointerPress && d.pointerPress != d.pointerDrag) {
        ExecuteEvents::PointerUp(d.pointerPress.get(), d);
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
    }
    ExecuteEvents::Drag(d.pointerDrag.get(), d);
}

void EventSystem::Up(PointerEventData& d) {
    d.pointerCurrentRaycast = FirstHit(d.position);
    GameObject* under = d.pointerCurrentRaycast.gameObject.get();
    if (d.pointerPress) ExecuteEvents::PointerUp(d.pointerPress.get(), d);
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(under);
    // The nearest click handler under the release point must be the pressed object itself. If a
    // child's down handler took the press and only its parent handles clicks, the two differ and
    // no click is sent.
    if (d.pointerPress && d.eligibleForClick && d.pointerPress == clickTarget) {
        ++d.clickCount;
        ExecuteEvents::PointerClick(d.pointerPress.get(), d);
    }
    // Only a drag that has begun is ended, so each end drag follows a begin drag.
    if (d.pointerDrag && d.dragging) ExecuteEvents::EndDrag(d.pointerDrag.get(), d);
    d.dragging = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
}

// Input ----------------------------------------------------------------------

void Input::PushPointer(PointerPhase phase, int pointerId, const Vector2& position) {
    EventSystem::Current().pendingPointers.push_back({phase, pointerId, position});
}

void Input::PushKey(KeyCode key) { EventSystem::Current().pendingKeys.push_back({key, true}); }
void Input::PushKeyUp(KeyCode key) { EventSystem::Current().pendingKeys.push_back({key, false}); }

bool Input::GetKeyDown(KeyCode key) {
    // Reading does not use the key up: every caller gets the same answer until the next BeginFrame
    // clears the list.
    const auto& keys = EventSystem::Current().keysThisFrame;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::GetKey(KeyCode key) {
    // A key stays here until its release is processed, so a PushKey with no PushKeyUp reads as
    // held from then on.
    const auto& keys = EventSystem::Current().keysHeld;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

float Input::GetAxis(std::string_view axisName) {
    auto side = [](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
    if (axisName == "Horizontal")
        return side(KeyCode::RightArrow, KeyCode::D) - side(KeyCode::LeftArrow, KeyCode::A);
    return 0.0f;
}

int Input::touchCount() { return EventSystem::Current().PointerCount(); }

} // namespace engine
