#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

enum class KeyCode { Escape };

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
    /// The system back key (Escape, Android back).
    static void PushKey(KeyCode key);
    /// True during the frame after the key came in.
    static bool GetKeyDown(KeyCode key);
    /// Fingers down now.
    static int touchCount();
    /// A virtual axis in [-1, 1], 0 until something sets it. The window sets
    /// "Horizontal" from the arrow keys and A/D; tests and scripts set it directly.
    static float GetAxis(std::string_view axisName);
    /// Clamped into [-1, 1].
    static void SetAxis(std::string_view axisName, float value);
};

} // namespace engine
