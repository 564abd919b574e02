#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "engine/tween/TweenHandle.h"

class Character;

/// The dock button that parks one character under its `view`. The view rises
/// into sight, drops out of sight, and slides out to the edge of the strip
/// while the button is scrolled beyond the visible width.
class CharacterSelectionButton : public engine::Component {
public:
    static void Fields(engine::FieldTable<CharacterSelectionButton>& t);

    static constexpr float hiddenVerticalPosition = -1.3f; ///< local y of a view below the strip
    static constexpr float EdgeOffset = 3.0f;              ///< view local x pushed out to an edge

    engine::Ref<Character> originalCharacter;        ///< the character this button parks
    float posY = 0;                                  ///< rest height (local y) of the view when shown
    engine::Ref<engine::BoxCollider2D> touchDetector; ///< the button's touch area, child "TouchDetector"
    std::int32_t positionInDock = 0;                 ///< slot index in the dock row
    engine::Ref<engine::Transform> view;             ///< child "View", carries the parked character

    void Awake() override;

    bool isAnimating() const { return animating; }
    bool isVisibleOnScreen() const { return visibleOnScreen; }
    int edgeSide() const { return edge; }

    /// Whether the current room holds the character; the button is enabled exactly when it does not.
    bool CheckIfCharacterIsInActualRoom();
    /// The view and the touch area, and the button's own object.
    void SetButtonEnabled(bool isEnabled);
    void SetCharacterInDock();
    /// Parks the character in this button, out of the room it was listed in.
    void Park();
    /// Parks the character and drops the view in from above.
    void AddCharacterToButton();
    /// Parks the character and raises the view from below after `delay` seconds.
    void Pop(float delay);
    /// Lowers the view out of sight.
    void GoDown();
    /// Pushes the view to the edge it passed, or back to the centre once it is inside the visible width.
    /// `isStart` places it at once, whatever it showed before.
    void CheckEdgePosition(bool isStart);

private:
    void GoToEdge(int direction, bool useTransition);
    void GoToCenter(bool useTransition);
    void MoveViewX(float x, bool useTransition);

    bool animating = false;
    bool visibleOnScreen = false;
    int edge = 0;
    engine::TweenHandle popTweener;
    engine::TweenHandle edgeTweener;
};
