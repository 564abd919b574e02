#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/render/Camera.h"

/// Pans the menu's camera sideways with a finger dragged anywhere over the
/// scene, inside [minScroll, maxScroll] of the camera's local x. No inertia.
class MenuNavigation : public engine::Component,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    static void Fields(engine::FieldTable<MenuNavigation>& t);

    /// World units the camera moves per screen pixel dragged.
    static constexpr float UnitsPerPixel = 0.01f;

    float minScroll = 0; ///< camera local x limits
    float maxScroll = 0;

    void Start() override;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData&) override {}

    engine::Camera* camera() const { return _camera.get(); }

private:
    engine::Ref<engine::Camera> _camera;
};
