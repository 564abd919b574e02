/*
 * Builds scenes and prefabs from JSON, all or nothing. A Builder creates the objects depth first,
 * applying common keys and components as it goes, and queues references as resolvers because their
 * targets may come later in the file. Then ResolveAll sets the references and CheckAll runs the
 * declared checks, in that order, since checks may look at references. All of it happens inside a
 * world batch, so no component wakes in a half-built tree; on failure, the roots built so far are
 * destroyed before the batch ends and one error is logged.
 */
#include "engine/scene/SceneLoader.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ModelAsset.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

/// The member of a JSON object, or null. One lookup instead of contains + [].
const Json* Member(const Json& j, std::string_view key) {
    // On a value that is not an object, find gives the end iterator, so the answer is null rather
    // than an exception.
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

/// One load: builds objects, sets fields, resolves references at the end,
/// and keeps the first error with where it happened. Where is tracked as
/// cheap views and pointers; the object's path is only spelled out for an error.
class Builder final : public FieldReadContext {
public:
    Builder(std::string fileName, Scene* target) : file(std::move(fileName)), scene(target) {}

    // The views point into the JSON document, literals or registered names, so a Where, including
    // the copies in pending, is good only while the document is alive.
    struct Where {
        Ref<GameObject> object;    // the object, once it exists
        Transform* parent = nullptr; // else its parent and name
        std::string_view name;
        std::string_view component, field;
    };
    Where at;

    void AtNew(Transform* parent, std::string_view name) { at = Where{nullptr, parent, name, {}, {}}; }
    void AtObject(GameObject* go) { at = Where{go, nullptr, {}, {}, {}}; }

    // Returns false so that callers can write "return Fail(...)". Later calls change nothing,
    // which keeps the first error while the failure unwinds. A full message reads: file: object
    // 'Room/Door', component X, field 'size': reason. Parts that are not known are left out.
    bool Fail(const std::string& what) {
        if (failed) return false;
        failed = true;
        std::string path;
        if (at.object) path = at.object->Path();
        else if (!at.name.empty()) path = (at.parent ? at.parent->gameObject()->Path() + "/" : "") + std::string(at.name);
        std::string where = file;
        if (!path.empty()) where += ": object '" + path + "'";
        if (!at.component.empty()) where += ", component " + std::string(at.component);
        if (!at.field.empty()) where += ", field '" + std::string(at.field) + "'";
        error = where + ": " + what;
        return false;
    }

    // An object value names a resource, loaded on the spot; otherwise the value must be a text,
    // the path of an object in this load. get_ref throws on other kinds, so callers have to pass
    // one of the two.
    Object* FindReferenced(const Json& value, std::string& err) override {
        if (value.is_object()) {
            const Json* res = Member(value, "resource");
            if (!res || !res->is_string()) return err = "a resource reference needs a path text", nullptr;
            Object* o = Resources::Load(res->get<std::string>());
            if (!o) err = "no resource \"" + res->get<std::string>() + "\"";
            return o;
        }
        const std::string& path = value.get_ref<const std::string&>();
        Transform* found = ResolvePath(path);
        if (!found) err = "no object at \"" + path + "\"";
        return found ? found->gameObject() : nullptr;
    }

    // Keeps the current place along with the resolver, because by the time it runs, at has moved
    // on to other objects.
    void Later(std::function<bool(std::string&)> resolve) override {
        pending.push_back({at, reading, std::move(resolve)});
    }

    /// A field set again in the same file (a prefab instance's root and an
    /// override of it) replaces the first value: the references read for the
    /// first would be written into storage the new value no longer uses.
    void Reading(const void* self, const FieldEntry* entry) {
        // The pair of component address and field entry tells the same field on two components
        // apart.
        reading = {self, entry};
        std::erase_if(pending, [&](const Pending& p) { return p.field == reading; });
    }
    // With the key empty, a resolver queued outside a component field belongs to none and is not
    // dropped by a later Reading.
    void DoneReading() { reading = {}; }

    // Prefab paths start below the single root, and an empty path is the root itself. Scene paths
    // start with a root's name: "Room[1]/Door" takes the second root called "Room" and looks for
    // "Door" below it; "Room" alone means the first.
    Transform* ResolvePath(std::string_view path) {
        if (relativeToFirstRoot) {
            if (roots.empty()) return nullptr;
            return path.empty() ? roots.front()->transform() : roots.front()->transform()->Find(path);
        }
        // The index is filled on the first lookup and not refreshed, so all roots must exist by
        // then; ResolveAll runs after the last object is built.
        if (rootsByName.empty())
            for (GameObject* r : roots) rootsByName[r->name()].push_back(r);
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        // Roots are matched the way Transform::Find matches children: "Name" or "Name[i]".
        std::size_t index = 0;
        std::string_view name = first;
        if (first.size() > 2 && first.back() == ']') {
            auto open = first.rfind('[');
            if (open != std::string_view::npos) {
                name = first.substr(0, open);
                // atoi yields 0 when no number follows the bracket, and a negative number turns
                // into a huge index that the range check below rejects.
                index = static_cast<std::size_t>(std::atoi(std::string(first.substr(open + 1)).c_str()));
            }
        }
        auto it = rootsByName.find(name);
        if (it == rootsByName.end() || index >= it->second.size()) return nullptr;
        Transform* root = it->second[index]->transform();
        return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
    }

    // Each resolver runs with the place it was queued at, so an error names the field holding the
    // reference and not the last object read.
    bool ResolveAll() {
        for (auto& p : pending) {
            at = p.at;
            std::string err;
            if (!p.resolve(err)) return Fail(err);
        }
        pending.clear();
        return true;
    }

    /// Runs the declared checks of every component built, once all
    /// references are set; the first complaint fails the load.
    bool CheckAll() {
        for (GameObject* r : roots)
            if (!CheckTree(r)) return false;
        return true;
    }
    // Checks an object's own components before its children, and stops at the first complaint. An
    // empty reason means that the check passed.
    bool CheckTree(GameObject* go) {
        for (const auto& c : go->components()) {
            const ComponentType& type = c->type();
            const FieldList* table = type.fields ? type.fields() : nullptr;
            if (!table) continue;
            for (const CheckEntry& check : table->checks) {
                std::string reason = check.check(type.constSelf(c.get()));
                if (reason.empty()) continue;
                AtObject(go);
                at.component = type.name;
                at.field = check.field;
                return Fail(reason);
            }
        }
        for (Transform* child : go->transform()->children())
            if (!CheckTree(child->gameObject())) return false;
        return true;
    }

    // Only the roots are listed, since every other built object hangs below one of them.
    void DestroyBuilt() {
        for (GameObject* r : roots) World::Current().DestroyNow(r);
        roots.clear();
    }

    bool BuildObject(const Json& j, Transform* parent, GameObject** out);
    bool ApplyCommon(const Json& j, GameObject* go, bool allowComponents);
    bool ApplyComponents(const Json& list, GameObject* go, bool overriding);
    bool ApplyOverrides(const Json& list, GameObject* root);

    std::string file;
    Scene* scene;
    bool relativeToFirstRoot = false; // prefab files: paths start below the root
    // In file order; a prefab load has just one, which ResolvePath takes from the front.
    std::vector<GameObject*> roots;
    std::string error;
    bool failed = false;

private:
    using FieldKey = std::pair<const void*, const FieldEntry*>;
    struct Pending {
        Where at;
        FieldKey field;
        std::function<bool(std::string&)> resolve;
    };
    std::vector<Pending> pending;
    FieldKey reading{};
    std::map<std::string, std::vector<GameObject*>, std::less<>> rootsByName;
};

// A key not listed here fails the load, so a misspelt one is reported instead of being ignored.
const char* const ObjectKeys[] = {"name",     "layer",    "active", "position",  "rotation", "scale",
                                  "components", "children", "prefab", "overrides", "model"};
// An override can neither rename the object it reaches nor swap its prefab or model, so those keys
// are missing here.
const char* const OverrideKeys[] = {"path", "layer", "active", "position", "rotation", "scale", "components", "children"};

template <std::size_t N>
bool KnownKey(const std::string& key, const char* const (&keys)[N]) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// Creates one object and everything below it. The order matters: common keys and components first,
// a prefab's overrides next, then the model, then the children, which can therefore address the
// model's parts, and last the overrides of a modelled object. Returns false as soon as a step
// fails; what was built stays in place for DestroyBuilt.
bool Builder::BuildObject(const Json& j, Transform* parent, GameObject** out) {
    if (!j.is_object()) return Fail("an object must be a JSON object, got " + std::string(j.type_name()));
    const Json* nameJ = Member(j, "name");
    const Json* prefabJ = Member(j, "prefab");
    // For a prefab instance without a name this is only used in error messages; the clone keeps
    // the prefab's own name.
    std::string_view name = "GameObject";
    if (prefabJ && prefabJ->is_string()) name = prefabJ->get_ref<const std::string&>();
    if (nameJ && nameJ->is_string()) name = nameJ->get_ref<const std::string&>();
    // Set before the first key is examined, so even an object that never comes into being can be
    // named in an error.
    AtNew(parent, name);
    for (const auto& [key, value] : j.items())
        if (!KnownKey(key, ObjectKeys)) {
            at.field = key;
            return Fail("unknown key");
        }
    if (nameJ && !nameJ->is_string()) {
        at.field = "name";
        return Fail("expected a text");
    }

    GameObject* go = nullptr;
    if (prefabJ) {
        at.field = "prefab";
        if (!prefabJ->is_string()) return Fail("expected a resource path");
        auto* prefab = Resources::Load<GameObject>(prefabJ->get_ref<const std::string&>());
        if (!prefab) return Fail("no prefab \"" + prefabJ->get<std::string>() + "\"");
        // The loaded prefab is shared by all its instances, so changes go to a clone.
        go = CloneInto(prefab, parent, scene);
        if (nameJ) go->SetName(std::string(name));
        // Listed at once, before any step that can fail, so DestroyBuilt reaches it.
        if (!parent) roots.push_back(go);
        AtObject(go);
        if (!ApplyCommon(j, go, true)) return false;
        if (const Json* o = Member(j, "overrides"); o && !ApplyOverrides(*o, go)) return false;
    } else {
        if (Member(j, "overrides") && !Member(j, "model")) {
            at.field = "overrides";
            return Fail("only a prefab instance or a modelled object has overrides");
        }
        // A transform kind in the component list replaces the plain Transform.
        // The first one is the object's; a later entry of another kind is
        // reported by ApplyComponents as not being the object's transform.
        Transform* tf = nullptr;
        const ComponentType* tfType = nullptr;
        if (const Json* comps = Member(j, "components"); comps && comps->is_array())
            for (auto c = comps->begin(); !tf && c != comps->end(); ++c)
                if (const Json* type = c->is_object() ? Member(*c, "type") : nullptr; type && type->is_string())
                    if (const ComponentType* t = ComponentRegistry::Find(type->get_ref<const std::string&>());
                        t && t->isTransform && t->create && t != &ComponentTypeOf<Transform>()) {
                        tf = static_cast<Transform*>(t->create());
                        tfType = t;
                    }
        go = World::Current().NewGameObject(std::string(name), parent, tf, tfType, scene);
        if (!parent) roots.push_back(go);
        AtObject(go);
        if (!ApplyCommon(j, go, true)) return false;
    }

    if (const Json* modelJ = Member(j, "model")) {
        // The steps above moved at to components or overridden children; it is set back to this
        // object.
        AtObject(go);
        at.field = "model";
        if (!modelJ->is_string()) return Fail("expected a model path");
        const auto* model = Resources::Load<ModelAsset>(modelJ->get_ref<const std::string&>());
        if (!model) return Fail("no model \"" + modelJ->get<std::string>() + "\"");
        model->InstanceUnder(go);
    }
    if (const Json* kids = Member(j, "children")) {
        AtObject(go);
        if (!kids->is_array()) {
            at.field = "children";
            return Fail("expected a list");
        }
        for (const Json& k : *kids)
            if (!BuildObject(k, go->transform(), nullptr)) return false;
    }
    // A model's parts exist only once it is built: overrides reach them like a prefab's children.
    if (!prefabJ && Member(j, "model"))
        if (const Json* o = Member(j, "overrides"); o && !ApplyOverrides(*o, go)) return false;
    if (out) *out = go;
    return true;
}

// Applies the keys that objects and overrides share. Each value starts as the object's current
// one, so a key left out keeps what the prefab gave. Overrides pass false for allowComponents
// because ApplyOverrides applies their components itself, reusing the existing ones.
bool Builder::ApplyCommon(const Json& j, GameObject* go, bool allowComponents) {
    std::string err;
    at.component = {};
    // A missing key counts as success and leaves the value untouched.
    auto read = [&](const char* key, auto& value) {
        const Json* v = Member(j, key);
        if (!v) return true;
        at.field = key;
        using V = std::decay_t<decltype(value)>;
        if (!FieldCodec<V>::Read(*v, value, *this, err)) return Fail(err);
        return true;
    };
    int layer = go->layer();
    bool active = go->activeSelf();
    Vector3 pos = go->transform()->localPosition(), scale = go->transform()->localScale();
    Quaternion rot = go->transform()->localRotation();
    // Everything is read and the layer checked before the first setter runs, so a bad value
    // changes nothing on the object.
    if (!read("layer", layer) || !read("active", active) || !read("position", pos) || !read("rotation", rot) ||
        !read("scale", scale))
        return false;
    if (layer < 0 || layer > 31) {
        at.field = "layer";
        return Fail("a layer is 0 to 31");
    }
    go->SetLayer(layer);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalRotation(rot);
    go->transform()->SetLocalScale(scale);
    if (!active) go->SetActive(false);
    else if (!go->activeSelf()) go->SetActive(true);
    at.field = {};
    if (allowComponents)
        if (const Json* comps = Member(j, "components")) return ApplyComponents(*comps, go, false);
    return true;
}

// Adds or adjusts the listed components. A transform entry always addresses the transform the
// object already has. Any other entry adds a new component, so the same type listed twice gives
// two; with overriding set, an existing component of that exact type is reused and a new one is
// added only if there is none.
bool Builder::ApplyComponents(const Json& list, GameObject* go, bool overriding) {
    at.field = "components";
    if (!list.is_array()) return Fail("expected a list");
    at.field = {};
    for (const Json& c : list) {
        // Cleared for each entry, so an entry without a type is not blamed on the component before
        // it.
        at.component = {};
        const Json* typeJ = c.is_object() ? Member(c, "type") : nullptr;
        if (!typeJ || !typeJ->is_string()) return Fail("a component needs {\"type\": name}");
        const std::string& typeName = typeJ->get_ref<const std::string&>();
        at.component = typeName;
        for (const auto& [key, value] : c.items())
            if (key != "type" && key != "enabled" && key != "fields") {
                at.field = key;
                return Fail("unknown key");
            }
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) return Fail("unknown component type");
        Component* target = nullptr;
        if (type->isTransform) {
            target = go->transform();
            // The transform was chosen when the object was created and is not replaced here, so an
            // entry of an unrelated kind is an error.
            if (!type->isInstance(target)) return Fail("the object's transform is not a " + typeName);
        } else {
            if (overriding)
                for (const auto& existing : go->components())
                    if (&existing->type() == type) target = existing.get();
            if (!target) {
                if (!type->create) return Fail("cannot be created");
                target = go->AddComponent(*type);
            }
        }
        if (const Json* enabled = Member(c, "enabled")) {
            at.field = "enabled";
            if (!enabled->is_boolean()) return Fail("expected true or false");
            target->SetEnabled(enabled->get<bool>());
            at.field = {};
        }
        const Json* fields = Member(c, "fields");
        if (!fields) continue;
        if (!fields->is_object()) {
            at.field = "fields";
            return Fail("expected an object");
        }
        const FieldList* table = type->fields ? type->fields() : nullptr;
        void* self = type->self(target);
        for (const auto& [key, value] : fields->items()) {
            at.field = key;
            // A type without a field table accepts no field at all, so each key in "fields" fails
            // as unknown.
            const FieldEntry* entry = table ? table->Find(key) : nullptr;
            if (!entry) return Fail("unknown field");
            if (entry->readOnly) return Fail("is state, not a field data can set");
            std::string err;
            // Must come before Read: it drops the resolvers of an earlier value and marks the ones
            // that Read queues as belonging to this field.
            Reading(self, entry);
            const bool read = entry->Read(self, value, *this, err);
            DoneReading();
            if (!read) return Fail(err);
        }
        at.field = {};
    }
    at.component = {};
    return true;
}

// Each entry finds its target below root, where an empty path means root itself. Entries apply in
// list order, so a later one wins over an earlier one and can reach children that the earlier one
// added.
bool Builder::ApplyOverrides(const Json& list, GameObject* root) {
    AtObject(root);
    at.field = "overrides";
    if (!list.is_array()) return Fail("expected a list");
    for (const Json& o : list) {
        // The previous entry left at on its own target; errors about this entry's form belong to
        // the root again.
        AtObject(root);
        at.field = "overrides";
        const Json* pathJ = o.is_object() ? Member(o, "path") : nullptr;
        if (!pathJ || !pathJ->is_string()) return Fail("an override needs {\"path\": child path}");
        for (const auto& [key, value] : o.items())
            if (!KnownKey(key, OverrideKeys)) {
                at.field = key;
                return Fail("unknown key in an override");
            }
        const std::string& path = pathJ->get_ref<const std::string&>();
        Transform* t = path.empty() ? root->transform() : root->transform()->Find(path);
        if (!t) return Fail("no child \"" + path + "\" in the prefab");
        AtObject(t->gameObject());
        if (!ApplyCommon(o, t->gameObject(), false)) return false;
        if (const Json* comps = Member(o, "components"); comps && !ApplyComponents(*comps, t->gameObject(), true))
            return false;
        // New objects under an existing child: a seat's anchor under a model's moving part.
        if (const Json* kids = Member(o, "children")) {
            at.field = "children";
            if (!kids->is_array()) return Fail("expected a list");
            for (const Json& k : *kids)
                if (!BuildObject(k, t, nullptr)) return false;
        }
    }
    return true;
}

} // namespace

// Logs its own errors, so callers only need to pass the failure on. When parsing throws, out keeps
// its former value, as the assignment is not reached.
bool SceneLoader::ReadJsonFile(const std::string& path, Json& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError(path + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        out = Json::parse(text.str());
    } catch (const Json::exception& e) {
        Debug::LogError(path + ": invalid JSON: " + e.what());
        return false;
    }
    return true;
}

// Loads a scene document into scene, either completely or not at all. A document without "objects"
// is valid and adds nothing, while any other top-level key is an error.
bool SceneLoader::LoadInto(Scene* scene, const Json& document, const std::string& file) {
    World& world = World::Current();
    Builder b(file, scene);
    world.BeginBatch();
    bool ok = true;
    if (!document.is_object()) ok = b.Fail("a scene file is a JSON object with \"objects\"");
    else {
        for (const auto& [key, value] : document.items())
            if (key != "objects") {
                b.at.field = key;
                ok = b.Fail("unknown key");
                break;
            }
        const Json* objects = ok ? Member(document, "objects") : nullptr;
        if (ok && objects && !objects->is_array()) ok = b.Fail("\"objects\" must be a list");
        if (ok && objects)
            for (const Json& o : *objects)
                if (!(ok = b.BuildObject(o, nullptr, nullptr))) break;
        // References may point forward to any root, so they are resolved only after the whole list
        // is built.
        if (ok) ok = b.ResolveAll() && b.CheckAll();
    }
    if (!ok) {
        // This has to happen before EndBatch, or the components of the broken load would wake.
        b.DestroyBuilt();
        world.EndBatch();
        Debug::LogError(b.error);
        return false;
    }
    world.EndBatch();
    return true;
}

// Can run in the middle of another load, when an object names a prefab that is not loaded yet. Its
// own Builder keeps roots, queued references and the error apart from the outer load's.
GameObject* SceneLoader::LoadPrefab(Scene* scene, const Json& object, const std::string& file) {
    World& world = World::Current();
    Builder b(file, scene);
    // Must be set before ResolveAll, which otherwise would read the first part of a path as a
    // root's name.
    b.relativeToFirstRoot = true;
    world.BeginBatch();
    GameObject* root = nullptr;
    bool ok = b.BuildObject(object, nullptr, &root) && b.ResolveAll() && b.CheckAll();
    if (!ok) {
        b.DestroyBuilt();
        world.EndBatch();
        Debug::LogError(b.error);
        return nullptr;
    }
    world.EndBatch();
    return root;
}

} // namespace engine
