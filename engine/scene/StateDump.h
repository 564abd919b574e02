#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;
class Object;

/// The state of a run as one JSON object: every object of every loaded scene
/// with its world position, local scale, screen point and components with
/// their declared fields and state.
class StateDump {
public:
    static Json Capture();
    /// Writes Capture() to a file atomically; false (and an error) on failure.
    static bool Write(const std::string& file);

    /// "PlayScene:/Rooms/Room1/Shelf/Hat", the form scripts name objects by.
    static std::string PathOf(const GameObject* object);
    /// Finds an object by that form; null when there is none.
    static GameObject* Find(std::string_view path);
    /// How a reference field is written: an object path, {"resource": path}, or null.
    static Json ReferenceTo(const Object* object);

    /// The game's state for "gameState"; null while nothing sets it.
    static inline std::function<Json()> gameState;
};

} // namespace engine
