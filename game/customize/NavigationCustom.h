#pragma once
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Vector2.h"
#include "kit/Singleton.h"

/// The select view's swipe: the camera follows the finger along the row of
/// stands, and on release settles on the next stand in the swipe's direction.
/// The stand in front of the camera is raised, the others lowered.
class NavigationCustom : public Singleton<NavigationCustom>,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
public:
    static void Fields(engine::FieldTable<NavigationCustom>& t);

    static constexpr float UnitsPerPixel = 0.005f;
    static constexpr float MinCameraX = 0.0f, MaxCameraX = 8.0f; ///< camera local x while dragging
    static constexpr float SettleSeconds = 0.5f;
    static constexpr float StandSeconds = 1.0f;
    static constexpr float RaisedY = 0.5f, LoweredY = 0.0f;

    int index = 0;                                    ///< the stand in front of the camera
    std::vector<float> pos;                           ///< one entry per stand; only the count is used
    std::vector<engine::Ref<engine::Transform>> stands; ///< one per slot
    engine::Vector2 beginPos;
    engine::Vector2 endPos;

    void Awake() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    /// Brings stand `i` in front of the camera.
    void ClickStand(int i);
    /// Moves to the next stand when `d` > 0, the previous when `d` < 0; 0 re-centres.
    void MovePlatform(float d);
    /// The arrow buttons: one stand along the row, lowering the old one and raising the new one.
    void Next();
    void Previous();

private:
    void MoveStand(int i, float y);
    void MoveCameraToStand();
    void Step(float d);
};
