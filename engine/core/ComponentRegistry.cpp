/*
 * Keeps the registered component types in a list, in order of first registration, and in a map by
 * name; Add fills both, and Find and All read them.
 */
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
std::vector<const ComponentType*>& Types() {
    // Built on first use, so registration does not depend on the order of static initialisation.
    static std::vector<const ComponentType*> types;
    return types;
}

std::map<std::string, const ComponentType*, std::less<>>& ByName() {
    static std::map<std::string, const ComponentType*, std::less<>> byName;
    return byName;
}
} // namespace

void ComponentRegistry::Add(const ComponentType* type) {
    auto& types = Types();
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    // A name registered twice finds the later type.
    ByName()[type->name] = type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& byName = ByName();
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

const std::vector<const ComponentType*>& ComponentRegistry::All() { return Types(); }

} // namespace engine
