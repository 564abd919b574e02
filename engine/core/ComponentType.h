#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/FieldTable.h"

namespace engine {

class Component;

/// What the world knows about a component class: its name in data files,
/// its fields, how to make one, and which per-frame calls it overrides (so a
/// component without an Update costs nothing per frame).
struct ComponentType {
    std::string name;
    const FieldList* (*fields)() = nullptr;
    Component* (*create)() = nullptr;
    bool (*isInstance)(const Component*) = nullptr;
    /// The component as a pointer to its own class, which field entries and
    /// methods work on.
    void* (*self)(Component*) = nullptr;
    const void* (*constSelf)(const Component*) = nullptr;
    bool isTransform = false; ///< replaces the object's Transform instead of joining it
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasFixedUpdate = false;
    bool registered = false;
};

/// Class name without namespaces, for types nobody registered under a name.
std::string ShortTypeName(const std::type_info& info);

template <class T>
ComponentType& ComponentTypeOf();

} // namespace engine
