/*
 * Copies an object tree in two passes inside a world batch. CloneTree first builds all objects and
 * components and records which copy belongs to which original; CloneInto then copies the fields,
 * when every reference into the tree already has a copy to point at. Both Instantiate forms wrap
 * this to rename and place the result.
 */
#include "engine/scene/Instantiate.h"

#include <unordered_map>

#include "engine/core/World.h"

namespace engine {

namespace {

class CloneMap final : public FieldCopyContext {
public:
    // A reference that leads out of the copied tree is not in the map and stays on the original's
    // target.
    Object* Remap(Object* original) override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
    std::unordered_map<Object*, Object*> map;
};

GameObject* CloneTree(World& world, const GameObject* from, Transform* parent, Scene* scene, CloneMap& map,
                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    const Transform* ft = from->transform();
    const ComponentType& tt = ft->type();
    // Only a special transform kind is created here; for the plain one, null is passed on.
    Transform* tf = tt.create && &tt != &ComponentTypeOf<Transform>() ? static_cast<Transform*>(tt.create()) : nullptr;
    GameObject* go = world.NewGameObject(from->name(), parent, tf, tf ? &tt : nullptr, scene);
    go->SetLayer(from->layer());
    if (!from->activeSelf()) go->SetActive(false);
    go->transform()->SetLocalPosition(ft->localPosition());
    go->transform()->SetLocalRotation(ft->localRotation());
    go->transform()->SetLocalScale(ft->localScale());
    map.map[const_cast<GameObject*>(from)] = go;
    map.map[const_cast<Transform*>(ft)] = go->transform();
    pairs.emplace_back(ft, go->transform());
    for (const auto& c : from->components()) {
        // The transform was already handled above; components about to be destroyed, or of a type
        // that cannot be created, are left out.
        if (c.get() == ft || c->IsDestroyPending() || !c->type().create) continue;
        Component* copy = go->AddComponent(c->type());
        copy->SetEnabled(c->enabled());
        map.map[c.get()] = copy;
        pairs.emplace_back(c.get(), copy);
    }
    for (const Transform* child : ft->children())
        CloneTree(world, child->gameObject(), go->transform(), scene, map, pairs);
    return go;
}

} // namespace

GameObject* CloneInto(const GameObject* original, Transform* parent, Scene* scene) {
    if (!original) return nullptr;
    World& world = World::Current();
    world.BeginBatch();
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* root = CloneTree(world, original, parent, scene, map, pairs);
    // This must wait for the whole tree: a parent's field may refer to a child that is cloned
    // after it.
    for (auto& [from, to] : pairs) {
        const ComponentType& type = from->type();
        const FieldList* fields = type.fields ? type.fields() : nullptr;
        if (!fields) continue;
        for (const auto& f : fields->fields)
            if (!f->readOnly) f->Copy(type.constSelf(from), type.self(to), map);
    }
    world.EndBatch();
    return root;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    World& world = World::Current();
    // This outer batch stays open past CloneInto's own, so the name is set before the components
    // wake.
    world.BeginBatch();
    GameObject* copy = CloneInto(original, parent, nullptr);
    copy->SetName(original->name() + " (Clone)");
    world.EndBatch();
    return copy;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!original) return nullptr;
    World& world = World::Current();
    world.BeginBatch();
    GameObject* copy = CloneInto(original, parent, nullptr);
    copy->SetName(original->name() + " (Clone)");
    // Replaces the place copied from the original, still before the batch ends.
    copy->transform()->SetPositionAndRotation(position, rotation);
    world.EndBatch();
    return copy;
}

} // namespace engine
