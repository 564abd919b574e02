#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/PointerEventData.h"

namespace engine {

/// Delivers one pointer call to the handlers of an object.
class ExecuteEvents {
public:
    /// Calls every enabled component of `target` that implements `Handler`;
    /// true when there was one.
    template <class Handler, class Call>
    static bool Execute(GameObject* target, PointerEventData& data, Call call) {
        if (!target || !target->activeInHierarchy()) return false;
        std::vector<Ref<Component>> handlers;
        for (const auto& c : target->components())
            if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
        for (auto& h : handlers)
            if (h) call(*dynamic_cast<Handler*>(h.get()), data); // may destroy or disable others
        return !handlers.empty();
    }

    /// The object itself or its nearest parent with a `Handler`, or null.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* start) {
        for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
            GameObject* go = t->gameObject();
            if (!go->activeInHierarchy()) continue;
            for (const auto& c : go->components())
                if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return go;
        }
        return nullptr;
    }

    /// Execute on the handler found from `start` upwards; returns it (or null).
    template <class Handler, class Call>
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data, Call call) {
        GameObject* target = GetEventHandler<Handler>(start);
        if (target) Execute<Handler>(target, data, call);
        return target;
    }

    static void PointerDown(GameObject* go, PointerEventData& d) {
        Execute<IPointerDownHandler>(go, d, [](IPointerDownHandler& h, PointerEventData& e) { h.OnPointerDown(e); });
    }
    static void PointerUp(GameObject* go, PointerEventData& d) {
        Execute<IPointerUpHandler>(go, d, [](IPointerUpHandler& h, PointerEventData& e) { h.OnPointerUp(e); });
    }
    static void PointerClick(GameObject* go, PointerEventData& d) {
        Execute<IPointerClickHandler>(go, d, [](IPointerClickHandler& h, PointerEventData& e) { h.OnPointerClick(e); });
    }
    static void BeginDrag(GameObject* go, PointerEventData& d) {
        Execute<IBeginDragHandler>(go, d, [](IBeginDragHandler& h, PointerEventData& e) { h.OnBeginDrag(e); });
    }
    static void Drag(GameObject* go, PointerEventData& d) {
        Execute<IDragHandler>(go, d, [](IDragHandler& h, PointerEventData& e) { h.OnDrag(e); });
    }
    static void EndDrag(GameObject* go, PointerEventData& d) {
        Execute<IEndDragHandler>(go, d, [](IEndDragHandler& h, PointerEventData& e) { h.OnEndDrag(e); });
    }
};

} // namespace engine
