#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldTable.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

/// Builds objects from the JSON of a scene or prefab file.
///
/// An object: {"name", "layer", "active", "position", "rotation" (Euler
/// degrees), "scale", "components": [{"type", "enabled", "fields": {...}}],
/// "children": [...], "model": "Models/Name" (its parts built as children
/// before "children" are read)}; or a prefab instance {"prefab": "resource/path", the
/// same keys to override the root, "overrides": [{"path": "Child/Path",
/// "active", "layer", "position", "rotation", "scale", "components": [...]}]}.
/// Every fault (bad JSON shape, unknown type or field, a value of the wrong
/// type, a reference that does not resolve, a component's declared check of
/// its data, FieldTable::Check) makes the whole load fail with one
/// error line naming the file, the object path and the field; whatever was
/// built is destroyed again.
class SceneLoader {
public:
    /// Builds the "objects" list of `document` as roots of `scene`. All the
    /// components wake together once every field is set.
    static bool LoadInto(Scene* scene, const Json& document, const std::string& file);
    /// Builds one object tree (a prefab) into `scene`; references inside it
    /// are relative to its root ("" is the root itself). Null on failure.
    static GameObject* LoadPrefab(Scene* scene, const Json& object, const std::string& file);
    /// Reads and parses a JSON file; logs "<file>: <reason>" and returns false.
    static bool ReadJsonFile(const std::string& path, Json& out);
};

} // namespace engine
