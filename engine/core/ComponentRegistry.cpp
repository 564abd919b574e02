#include "engine/core/ComponentRegistry.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<const ComponentType*>& Types() {
    static std::vector<const ComponentType*> types;
    return types;
}
} // namespace

void ComponentRegistry::Add(const ComponentType* type) {
    auto& types = Types();
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    for (const ComponentType* t : Types())
        if (t->name == name) return t;
    return nullptr;
}

const std::vector<const ComponentType*>& ComponentRegistry::All() { return Types(); }

} // namespace engine
