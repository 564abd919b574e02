#pragma once
#include <optional>

#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

/// Where an object is on screen, in the order a finger finds it: the centre
/// of its 2D touch area, else of its UI rectangle, else its world position
/// as the main camera sees it. Empty with no camera, or behind it.
std::optional<Vector2> ScreenPointOf(const GameObject* object);

} // namespace engine
