/*
 * Writes the current world's state as JSON and converts between objects and text paths of the form
 * "Scene:/Root/Child". Capture walks each scene's transforms, parents before children, and
 * DumpObject records each object with its components and their fields. Fields that refer to other
 * objects come back through DumpRefs to ReferenceTo, which writes a path or resource instead of
 * the object's contents, so objects that refer to each other cause no endless recursion. Find
 * resolves the paths that PathOf produces.
 */
#include "engine/scene/StateDump.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/input/ScreenPoint.h"
#include "engine/log/Debug.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

struct DumpRefs final : FieldWriteContext {
    Json ReferenceTo(const Object* object) override { return StateDump::ReferenceTo(object); }
};

Json DumpObject(GameObject* go, DumpRefs& refs) {
    Json o;
    o["path"] = StateDump::PathOf(go);
    o["active"] = go->activeInHierarchy();
    o["layer"] = go->layer();
    Vector3 p = go->transform()->position(), s = go->transform()->localScale();
    o["position"] = FieldCodec<Vector3>::Write(p, refs);
    o["scale"] = FieldCodec<Vector3>::Write(s, refs);
    std::optional<Vector2> screen = ScreenPointOf(go);
    o["screen"] = screen ? FieldCodec<Vector2>::Write(*screen, refs) : Json(nullptr);
    Json comps = Json::array();
    for (const auto& c : go->components()) {
        // A component waiting to be destroyed is still in the list but is left out of the dump.
        if (c->IsDestroyPending()) continue;
        const ComponentType& type = c->type();
        Json cj;
        cj["type"] = type.name;
        cj["enabled"] = c->enabled();
        Json fields = Json::object();
        // A type without a field list still gets an empty "fields" object, so readers can rely on
        // the key.
        if (const FieldList* list = type.fields ? type.fields() : nullptr)
            for (const auto& f : list->fields) fields[f->name] = f->Write(type.constSelf(c.get()), refs);
        cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    return o;
}

} // namespace

std::string StateDump::PathOf(const GameObject* go) {
    if (!go) return {};
    const Scene* s = go->scene();
    return (s ? s->name() : std::string("?")) + ":/" + go->Path();
}

// "Menu:/Canvas/Button" splits into scene Menu, root Canvas and the child path Button, which
// Transform::Find resolves. Null when any part is not found.
GameObject* StateDump::Find(std::string_view path) {
    auto sep = path.find(":/");
    if (sep == std::string_view::npos) return nullptr;
    Scene* scene = World::Current().FindScene(path.substr(0, sep));
    if (!scene) return nullptr;
    std::string_view rest = path.substr(sep + 2);
    for (GameObject* root : scene->GetRootGameObjects()) {
        // The first segment matches a root, the rest its children.
        auto slash = rest.find('/');
        std::string_view first = rest.substr(0, slash);
        std::string rootPath = root->Path();
        // A root whose path is "Enemy[0]" also answers to plain "Enemy"; "Enemy[1]" has to be
        // written in full.
        if (rootPath != first && !(first == root->name() && rootPath.rfind(root->name() + "[0]", 0) == 0)) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform()->Find(rest.substr(slash + 1))) return t->gameObject();
        // The first matching root decides; later roots are not tried.
        return nullptr;
    }
    return nullptr;
}

Json StateDump::ReferenceTo(const Object* object) {
    // Object references can outlive their target, so a destroyed object is written as null, like a
    // missing one.
    if (!object || !object->Life()->object) return nullptr;
    const GameObject* go = dynamic_cast<const GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<const Component*>(object)) go = c->gameObject();
    if (go) {
        if (go->scene() == World::Current().assetScene()) {
            const GameObject* root = go->transform()->root()->gameObject();
            Json r = {{"resource", Resources::PathOf(root)}};
            // Drops the root's path and the slash after it: root "Gun" and object "Gun/Barrel"
            // leave "Barrel".
            if (root != go) r["object"] = go->Path().substr(root->Path().size() + 1);
            return r;
        }
        return PathOf(go);
    }
    std::string res = Resources::PathOf(object);
    if (!res.empty()) return {{"resource", res}};
    // With neither a game object nor a resource path to go by, the name is all that identifies it.
    return object->name();
}

Json StateDump::Capture() {
    World& w = World::Current();
    DumpRefs refs;
    Json out;
    out["frame"] = Time::frameCount();
    out["time"] = Time::timeAsDouble();
    out["gameState"] = gameState ? gameState() : Json(nullptr);
    Json scenes = Json::array();
    for (Scene* s : w.scenes()) {
        Json sj;
        sj["name"] = s->name();
        Json objects = Json::array();
        // A lambda cannot name itself, so it receives itself as `self` in order to recurse.
        auto walk = [&](auto& self, Transform* t) -> void {
            objects.push_back(DumpObject(t->gameObject(), refs));
            for (Transform* k : t->children()) self(self, k);
        };
        for (Transform* r : s->rootTransforms()) walk(walk, r);
        sj["objects"] = std::move(objects);
        scenes.push_back(std::move(sj));
    }
    out["scenes"] = std::move(scenes);
    return out;
}

bool StateDump::Write(const std::string& file) {
    std::string text = Capture().dump(1);
    if (!AtomicFile::Write(file, text)) {
        Debug::LogError("Dump could not be written to " + file);
        return false;
    }
    return true;
}

} // namespace engine
