#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/PointerEventData.h"

class CharacterSelectionDock;

/// The pull handle of the dock: a tap toggles it, a drag slides the strip
/// and opens it when the drag went up on the whole, closes it otherwise. The
/// handle wobbles while idle and squashes when pulled past either end.
class CharacterSelectionDockSlider : public engine::Component,
                                     public engine::IBeginDragHandler,
                                     public engine::IDragHandler,
                                     public engine::IEndDragHandler,
                                     public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<CharacterSelectionDockSlider>& t);

    static constexpr float IntroductionPosition = -0.5f; ///< strip local y while the introduction runs
    static constexpr float MaxStretchBelow = 1.0f;       ///< stretch below the bottom that ends the drag
    static constexpr float MaxStretchAbove = -0.35f;     ///< stretch above the top that ends the drag

    engine::Ref<CharacterSelectionDock> selectionDock;
    engine::Ref<engine::Transform> dockTransform; ///< the strip that slides up and down
    engine::Ref<engine::Transform> dragger;       ///< the handle graphic
    bool dockOpened = false;

    void Update() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    /// Closes an open dock; the scene controller passes false on a room change.
    void CloseDock(bool shouldPlaySound);
    void HideDockForIntroduction();
    void ShowDockAfterIntroduction();

    float expandedPositionValue() const { return expandedPosition; }

private:
    void OpenDock();
    float FingerWorldY(const engine::PointerEventData& eventData) const;
    void SetStripY(float y);
    void Squash(engine::Vector3 scale);

    float deltaTouchPosition = 0;
    float lastTouchPosition = 0;
    float expandedPosition = 0.83f;
    float collapsedPosition = 0;
    float deltaY = 0;
    float touchStart = 0;
    bool isDragging = false;
};
