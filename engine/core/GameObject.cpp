/*
 * Creates game objects through the current world, passes it new components and changes of the
 * active flag, and builds the path that names an object in its scene. Attach and SetActive store
 * their state in the object before they call the world, so the world sees the new values.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/log/Debug.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().NewGameObject(std::move(name), parent);
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        layer = std::clamp(layer, 0, 31);
    }
    layerIndex = layer;
}

void GameObject::SetActive(bool value) {
    if (activeFlag == value) return;
    activeFlag = value;
    World::Current().RefreshActive(this);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    // A type whose class is abstract or has no default constructor has no create function; the
    // caller then gets null.
    if (!type.create) return nullptr;
    return Attach(type.create(), type);
}

Component* GameObject::Attach(Component* component, const ComponentType& type) {
    component->owner = this;
    component->typeInfo = &type;
    comps.emplace_back(component);
    World::Current().Attached(component);
    return component;
}

std::string GameObject::Path() const {
    std::vector<std::string> parts;
    for (const Transform* t = tf; t; t = t->parent()) {
        // A root without a scene gets an empty list, so `same` stays 0 and its name carries no
        // index.
        const auto& siblings = t->parent() ? t->parent()->children()
                                           : (t->gameObject()->scene() ? t->gameObject()->scene()->rootTransforms()
                                                                       : std::vector<Transform*>{});
        int same = 0, index = 0;
        for (const Transform* s : siblings) {
            if (s->gameObject()->name() != t->gameObject()->name()) continue;
            // Counts the same-named siblings before t: the third of three Plates gets index 2 with
            // `same` ending at 3, so its part is Plate[2].
            if (s == t) index = same;
            ++same;
        }
        std::string part = t->gameObject()->name();
        if (same > 1) part += "[" + std::to_string(index) + "]";
        parts.push_back(std::move(part));
    }
    std::string path;
    // The walk collected parts from the object up to its root, so they are joined backwards.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += *it;
    }
    return path;
}

} // namespace engine
