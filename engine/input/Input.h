#pragma once
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

enum class KeyCode { Escape, LeftArrow, RightArrow, UpArrow, DownArrow, A, D };
constexpr auto EnumTable(KeyCode) {
    return std::array{std::pair{KeyCode::Escape, "Escape"},       std::pair{KeyCode::LeftArrow, "LeftArrow"},
                      std::pair{KeyCode::RightArrow, "RightArrow"}, std::pair{KeyCode::UpArrow, "UpArrow"},
                      std::pair{KeyCode::DownArrow, "DownArrow"}, std::pair{KeyCode::A, "A"},
                      std::pair{KeyCode::D, "D"}};
}

/// A key going down or up, as the window or the runner reports it.
struct KeyInput {
    KeyCode key;
    bool down;
};

/// What the window or the script runner feeds in; the event system takes it
/// at the start of the next frame, in the order it came.
struct PointerInput {
    PointerPhase phase;
    int pointerId;     ///< the finger; the mouse is finger 0
    Vector2 position;  ///< screen pixels from the bottom-left
};

class Input {
public:
    static void PushPointer(PointerPhase phase, int pointerId, const Vector2& position);
    /// A key pressed (Escape is also the system back key); it stays held
    /// until PushKeyUp.
    static void PushKey(KeyCode key);
    static void PushKeyUp(KeyCode key);
    /// True during the frame after the key went down.
    static bool GetKeyDown(KeyCode key);
    /// True while the key is held.
    static bool GetKey(KeyCode key);
    /// "Horizontal": −1 with the left arrow or A held, +1 with the right arrow
    /// or D, 0 with both or neither. An unknown axis reads 0.
    static float GetAxis(std::string_view axisName);
    /// Fingers down now.
    static int touchCount();
};

} // namespace engine
