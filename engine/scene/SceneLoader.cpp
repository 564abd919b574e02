#include "engine/scene/SceneLoader.h"

#include <fstream>
#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

/// One load: builds objects, sets fields, resolves references at the end,
/// and keeps the first error with where it happened.
class Builder final : public FieldReadContext {
public:
    Builder(std::string fileName, Scene* target) : file(std::move(fileName)), scene(target) {}

    // Where the next error is reported.
    std::string objectPath, component, field;

    bool Fail(const std::string& what) {
        if (failed) return false;
        failed = true;
        std::string where = file;
        if (!objectPath.empty()) where += ": object '" + objectPath + "'";
        if (!component.empty()) where += ", component " + component;
        if (!field.empty()) where += ", field '" + field + "'";
        error = where + ": " + what;
        return false;
    }

    Object* FindReferenced(const Json& value, std::string& err) override {
        if (value.is_object()) {
            const Json& res = value["resource"];
            if (!res.is_string()) return err = "a resource reference needs a path text", nullptr;
            Object* o = Resources::Load(res.get<std::string>());
            if (!o) err = "no resource \"" + res.get<std::string>() + "\"";
            return o;
        }
        std::string path = value.get<std::string>();
        Transform* found = ResolvePath(path);
        if (!found) err = "no object at \"" + path + "\"";
        return found ? found->gameObject() : nullptr;
    }

    void Later(std::function<bool(std::string&)> resolve) override {
        pending.push_back({objectPath, component, field, std::move(resolve)});
    }

    Transform* ResolvePath(std::string_view path) {
        if (relativeToFirstRoot) {
            if (roots.empty()) return nullptr;
            return path.empty() ? roots.front()->transform() : roots.front()->transform()->Find(path);
        }
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        // Roots are matched the way Transform::Find matches children.
        int index = 0;
        std::string_view name = first;
        if (first.size() > 2 && first.back() == ']') {
            auto open = first.rfind('[');
            if (open != std::string_view::npos) {
                name = first.substr(0, open);
                index = std::atoi(std::string(first.substr(open + 1)).c_str());
            }
        }
        int seen = 0;
        for (GameObject* r : roots)
            if (r->name() == name && seen++ == index)
                return slash == std::string_view::npos ? r->transform() : r->transform()->Find(path.substr(slash + 1));
        return nullptr;
    }

    bool ResolveAll() {
        for (auto& p : pending) {
            objectPath = p.objectPath;
            component = p.component;
            field = p.field;
            std::string err;
            if (!p.resolve(err)) return Fail(err);
        }
        pending.clear();
        return true;
    }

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
    std::vector<GameObject*> roots;
    std::string error;
    bool failed = false;

private:
    struct Pending {
        std::string objectPath, component, field;
        std::function<bool(std::string&)> resolve;
    };
    std::vector<Pending> pending;
};

const char* const ObjectKeys[] = {"name", "layer", "active", "position", "rotation", "scale",
                                  "components", "children", "prefab", "overrides"};
const char* const OverrideKeys[] = {"path", "layer", "active", "position", "rotation", "scale", "components"};

template <std::size_t N>
bool KnownKey(const std::string& key, const char* const (&keys)[N]) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

bool Builder::BuildObject(const Json& j, Transform* parent, GameObject** out) {
    if (!j.is_object()) return Fail("an object must be a JSON object, got " + std::string(j.type_name()));
    std::string name = "GameObject";
    if (j.contains("prefab") && j["prefab"].is_string()) name = j["prefab"].get<std::string>();
    if (j.contains("name") && j["name"].is_string()) name = j["name"].get<std::string>();
    objectPath = parent ? parent->gameObject()->Path() + "/" + name : name;
    component.clear();
    field.clear();
    for (const auto& [key, value] : j.items())
        if (!KnownKey(key, ObjectKeys)) {
            field = key;
            return Fail("unknown key");
        }
    if (j.contains("name") && !j["name"].is_string()) {
        field = "name";
        return Fail("expected a text");
    }

    GameObject* go = nullptr;
    if (j.contains("prefab")) {
        const Json& p = j["prefab"];
        field = "prefab";
        if (!p.is_string()) return Fail("expected a resource path");
        auto* prefab = Resources::Load<GameObject>(p.get<std::string>());
        if (!prefab) return Fail("no prefab \"" + p.get<std::string>() + "\"");
        field.clear();
        go = CloneInto(prefab, parent, scene);
        if (j.contains("name")) go->SetName(name);
        if (!parent) roots.push_back(go);
        objectPath = go->Path();
        if (!ApplyCommon(j, go, true)) return false;
        if (j.contains("overrides") && !ApplyOverrides(j["overrides"], go)) return false;
    } else {
        if (j.contains("overrides")) {
            field = "overrides";
            return Fail("only a prefab instance has overrides");
        }
        // A transform kind in the component list replaces the plain Transform.
        Transform* tf = nullptr;
        const ComponentType* tfType = nullptr;
        if (j.contains("components") && j["components"].is_array())
            for (const Json& c : j["components"])
                if (c.is_object() && c.contains("type") && c["type"].is_string())
                    if (const ComponentType* t = ComponentRegistry::Find(c["type"].get<std::string>());
                        t && t->isTransform && t->create && t != &ComponentTypeOf<Transform>()) {
                        tf = static_cast<Transform*>(t->create());
                        tfType = t;
                    }
        go = World::Current().NewGameObject(name, parent, tf, tfType, scene);
        if (!parent) roots.push_back(go);
        objectPath = go->Path();
        if (!ApplyCommon(j, go, true)) return false;
    }

    if (j.contains("children")) {
        const Json& kids = j["children"];
        objectPath = go->Path();
        if (!kids.is_array()) {
            field = "children";
            return Fail("expected a list");
        }
        for (const Json& k : kids)
            if (!BuildObject(k, go->transform(), nullptr)) return false;
    }
    if (out) *out = go;
    return true;
}

bool Builder::ApplyCommon(const Json& j, GameObject* go, bool allowComponents) {
    std::string err;
    component.clear();
    auto read = [&](const char* key, auto& value) {
        field = key;
        if (!j.contains(key)) return true;
        using V = std::decay_t<decltype(value)>;
        if (!FieldCodec<V>::Read(j[key], value, *this, err)) return Fail(err);
        return true;
    };
    int layer = go->layer();
    bool active = go->activeSelf();
    Vector3 pos = go->transform()->localPosition(), scale = go->transform()->localScale();
    Quaternion rot = go->transform()->localRotation();
    if (!read("layer", layer) || !read("active", active) || !read("position", pos) || !read("rotation", rot) ||
        !read("scale", scale))
        return false;
    if (layer < 0 || layer > 31) {
        field = "layer";
        return Fail("a layer is 0 to 31");
    }
    go->SetLayer(layer);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalRotation(rot);
    go->transform()->SetLocalScale(scale);
    if (!active) go->SetActive(false);
    else if (!go->activeSelf()) go->SetActive(true);
    field.clear();
    if (allowComponents && j.contains("components")) return ApplyComponents(j["components"], go, false);
    return true;
}

bool Builder::ApplyComponents(const Json& list, GameObject* go, bool overriding) {
    field = "components";
    if (!list.is_array()) return Fail("expected a list");
    field.clear();
    for (const Json& c : list) {
        component.clear();
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            return Fail("a component needs {\"type\": name}");
        std::string typeName = c["type"].get<std::string>();
        component = typeName;
        for (const auto& [key, value] : c.items())
            if (key != "type" && key != "enabled" && key != "fields") {
                field = key;
                return Fail("unknown key");
            }
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) return Fail("unknown component type");
        Component* target = nullptr;
        if (type->isTransform) {
            target = go->transform();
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
        if (c.contains("enabled")) {
            field = "enabled";
            if (!c["enabled"].is_boolean()) return Fail("expected true or false");
            target->SetEnabled(c["enabled"].get<bool>());
        }
        field.clear();
        if (!c.contains("fields")) continue;
        const Json& fields = c["fields"];
        if (!fields.is_object()) {
            field = "fields";
            return Fail("expected an object");
        }
        const FieldList* table = type->fields ? type->fields() : nullptr;
        for (const auto& [key, value] : fields.items()) {
            field = key;
            const FieldEntry* entry = table ? table->Find(key) : nullptr;
            if (!entry) return Fail("unknown field");
            if (entry->readOnly) return Fail("is state, not a field data can set");
            std::string err;
            if (!entry->Read(type->self(target), value, *this, err)) return Fail(err);
        }
        field.clear();
    }
    component.clear();
    return true;
}

bool Builder::ApplyOverrides(const Json& list, GameObject* root) {
    field = "overrides";
    if (!list.is_array()) return Fail("expected a list");
    for (const Json& o : list) {
        objectPath = root->Path();
        field = "overrides";
        if (!o.is_object() || !o.contains("path") || !o["path"].is_string())
            return Fail("an override needs {\"path\": child path}");
        for (const auto& [key, value] : o.items())
            if (!KnownKey(key, OverrideKeys)) {
                field = key;
                return Fail("unknown key in an override");
            }
        std::string path = o["path"].get<std::string>();
        Transform* t = path.empty() ? root->transform() : root->transform()->Find(path);
        if (!t) return Fail("no child \"" + path + "\" in the prefab");
        objectPath = t->gameObject()->Path();
        if (!ApplyCommon(o, t->gameObject(), false)) return false;
        if (o.contains("components") && !ApplyComponents(o["components"], t->gameObject(), true)) return false;
    }
    return true;
}

} // namespace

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

bool SceneLoader::LoadInto(Scene* scene, const Json& document, const std::string& file) {
    World& world = World::Current();
    Builder b(file, scene);
    world.BeginBatch();
    bool ok = true;
    if (!document.is_object()) ok = b.Fail("a scene file is a JSON object with \"objects\"");
    else {
        for (const auto& [key, value] : document.items())
            if (key != "objects") {
                b.field = key;
                ok = b.Fail("unknown key");
                break;
            }
        const Json* objects = ok && document.contains("objects") ? &document["objects"] : nullptr;
        if (ok && objects && !objects->is_array()) ok = b.Fail("\"objects\" must be a list");
        if (ok && objects)
            for (const Json& o : *objects)
                if (!(ok = b.BuildObject(o, nullptr, nullptr))) break;
        if (ok) ok = b.ResolveAll();
    }
    if (!ok) {
        b.DestroyBuilt();
        world.EndBatch();
        Debug::LogError(b.error);
        return false;
    }
    world.EndBatch();
    return true;
}

GameObject* SceneLoader::LoadPrefab(Scene* scene, const Json& object, const std::string& file) {
    World& world = World::Current();
    Builder b(file, scene);
    b.relativeToFirstRoot = true;
    world.BeginBatch();
    GameObject* root = nullptr;
    bool ok = b.BuildObject(object, nullptr, &root) && b.ResolveAll();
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
