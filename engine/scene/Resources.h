#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

/// Everything loaded by path from data/resources: prefabs and data assets.
/// `Load("C/Character/CustomCharacter")` reads
/// data/resources/C/Character/CustomCharacter.json once; every later load
/// returns the same shared instance.
///
/// A resource file is {"type": "Prefab", "object": {...}} or
/// {"type": "<registered data asset>", "fields": {...}}.
class Resources {
public:
    static Object* Load(std::string_view path);
    template <class T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path));
    }
    /// Adds an object made in code under a path (generated meshes, clips …);
    /// Resources owns it from here on.
    static void Add(std::string path, std::unique_ptr<Object> object);
    /// Path of a loaded resource, or empty.
    static std::string PathOf(const Object* object);
    /// A loader for resources that are not JSON files (sounds, models …):
    /// tried in the order added when no file answers the path. A loader may
    /// return null after adding the path itself (with others of one file).
    static void AddLoader(std::function<std::unique_ptr<Object>(std::string_view path)> loader);

    /// The folder resource paths are relative to (data/resources).
    static std::string Root();
};

} // namespace engine
