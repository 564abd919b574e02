#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

/// Component classes by the names data files use. Each subsystem registers
/// its classes in one list, one line per class (static self-registration
/// would be dropped by the linker in static libraries).
class ComponentRegistry {
public:
    template <class T>
    static void Register(std::string name) {
        ComponentType& type = ComponentTypeOf<T>();
        type.name = std::move(name);
        type.registered = true;
        Add(&type);
    }
    static const ComponentType* Find(std::string_view name);
    static const std::vector<const ComponentType*>& All();

private:
    static void Add(const ComponentType* type);
};

/// The engine's own components.
void RegisterEngineComponents();

} // namespace engine
