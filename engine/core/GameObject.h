/*
 * Holds a game object's name, layer, active flags and components, and the templates that add and
 * look up components by C++ type. Adding one pairs a new instance with the type record built once
 * per class, then goes through Attach, which sets the owner and takes ownership. Lookups test each
 * component with dynamic_cast, so a base class finds its derived ones, and they pass over
 * components waiting to be destroyed. The lookups on Component forward to its owner.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

/// A named object in a scene with a transform and components.
class GameObject final : public Object {
public:
    /// A new active object, a root of the active scene or a child of `parent`.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    /// A new name can change what a path finds.
    void SetName(std::string value) override {
        Object::SetName(std::move(value));
        Transform::NoteTreeChange();
    }

    Transform* transform() const { return tf; }
    Scene* scene() const { return ownerScene; }

    int layer() const { return layerIndex; }
    /// 0–31; other values are clamped with an error.
    void SetLayer(int layer);

    bool activeSelf() const { return activeFlag; }
    bool activeInHierarchy() const { return activeInTree; }
    void SetActive(bool value);

    template <class T> T* AddComponent();
    /// Adds a component by its registered type.
    Component* AddComponent(const ComponentType& type);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return comps; }

    /// The object's path in its scene, "Rooms/Room1/Plate[2]": a sibling index
    /// in brackets only where siblings share the name.
    std::string Path() const;

private:
    friend class World;
    friend class Transform;
    GameObject() = default;

    Component* Attach(Component* component, const ComponentType& type);

    Transform* tf = nullptr;
    Scene* ownerScene = nullptr;
    int layerIndex = 0;
    bool activeFlag = true;
    // Starts false while activeFlag starts true: the object's own switch is on, but child searches
    // skip it until this is set, unless they include inactive objects.
    bool activeInTree = false;
    int storeSlot = -1;
    // Owns the components in the order they were attached, which is also the order lookups return
    // them.
    std::vector<std::unique_ptr<Component>> comps;
};

// The one type record of T, built on first use. It is a function static, so the pointer each
// component keeps to it stays valid while the program runs.
template <class T>
ComponentType& ComponentTypeOf() {
    static ComponentType type = [] {
        ComponentType t;
        t.name = ShortTypeName(typeid(T));
        // Deferred: the field list is built when this is first called, not when the type record
        // is.
        t.fields = [] { return &FieldsOf<T>(); };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.create = []() -> Component* { return new T(); };
        t.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        // Field readers and methods cast their void* straight back to T, so the pointer must be
        // adjusted to T here. Passing the Component* itself would give a wrong address where T has
        // other bases placed before Component.
        t.self = [](Component* c) -> void* { return static_cast<T*>(c); };
        t.constSelf = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
        t.isTransform = std::is_base_of_v<Transform, T>;
        // A pointer to an inherited member has the type of the class that declares it. &T::Update
        // is therefore a Component member pointer only when neither T nor a base between the two
        // declares Update; an override in such a base sets the flag as well. The next two flags
        // work the same way.
        t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        return t;
    }();
    return type;
}

// Makes T directly instead of through the record's create function, so the static_cast back from
// Component* is exact.
template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(new T(), ComponentTypeOf<T>()));
}

// The first match in attach order, or null. The object's active state plays no part.
template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : comps)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : comps)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    return out;
}

// Visits this object first, then each child's whole subtree in child order. Without
// includeInactive, an inactive object ends the search of its branch, and an inactive starting
// object gives an empty list.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](auto& self, const GameObject* go) -> void {
        if (!includeInactive && !go->activeInHierarchy()) return;
        for (const auto& c : go->comps)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
        for (Transform* child : go->tf->children()) self(self, child->gameObject());
    };
    visit(visit, this);
    return out;
}

// Same order as GetComponentsInChildren but stops at the first match, so a component deep under
// the first child wins over one on the second child itself.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    auto visit = [&](auto& self, const GameObject* go) -> T* {
        if (!includeInactive && !go->activeInHierarchy()) return nullptr;
        if (T* t = go->GetComponent<T>()) return t;
        for (Transform* child : go->tf->children())
            if (T* t = self(self, child->gameObject())) return t;
        return nullptr;
    };
    return visit(visit, this);
}

// Starts at this object, not at its parent, and climbs to the root; inactive objects are searched
// too.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = tf; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

// These need the owner, which Attach sets after the constructor has run, so a component's
// constructor must not call them.
template <class T> T* Component::GetComponent() const { return owner->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inactive) const { return owner->GetComponentInChildren<T>(inactive); }
template <class T> T* Component::GetComponentInParent() const { return owner->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return owner->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inactive) const { return owner->GetComponentsInChildren<T>(inactive); }

inline Transform* Component::transform() const { return owner->transform(); }

} // namespace engine
