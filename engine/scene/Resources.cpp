/*
 * Finds resources by path and keeps them per world. Load answers from the store first, then from
 * the list of failed paths, then from a JSON file, and last from the registered loaders. LoadFile
 * builds either a prefab, through SceneLoader, or a data asset whose class AssetRegistry finds by
 * name. Loaders and asset types are shared by the whole process, while the loaded objects belong
 * to the current world's ResourceStore.
 */
#include "engine/scene/Resources.h"

#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/RecipeFiles.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

/// The loaded resources of one world.
struct ResourceStore {
    // Plain pointers: data assets and added objects are owned by the list below, while prefabs are
    // built into the world's asset scene.
    std::map<std::string, Object*, std::less<>> byPath;
    std::vector<std::unique_ptr<Object>> owned; // data assets and added objects
    std::vector<std::string> failed;            // logged once, not retried
};

// A static inside a function is made on first use, so registration also works from other files'
// static initialisers.
std::vector<std::function<std::unique_ptr<Object>(std::string_view)>>& Loaders() {
    static std::vector<std::function<std::unique_ptr<Object>(std::string_view)>> loaders;
    return loaders;
}

std::vector<const AssetType*>& AssetTypes() {
    static std::vector<const AssetType*> types;
    return types;
}

// Returns null after any error; the half-read asset is then freed by its unique_ptr and never
// reaches the store.
Object* LoadFile(ResourceStore& store, const std::string& path, const std::string& file) {
    Json doc;
    if (!SceneLoader::ReadJsonFile(file, doc)) return nullptr;
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
        Debug::LogError(file + ": a resource needs {\"type\": ...}");
        return nullptr;
    }
    std::string type = doc["type"].get<std::string>();
    if (type == "Prefab") {
        if (!doc.contains("object")) {
            Debug::LogError(file + ": a prefab needs {\"object\": ...}");
            return nullptr;
        }
        return SceneLoader::LoadPrefab(World::Current().assetScene(), doc["object"], file);
    }
    const AssetType* at = AssetRegistry::Find(type);
    if (!at) {
        Debug::LogError(file + ": unknown resource type '" + type + "'");
        return nullptr;
    }
    std::unique_ptr<DataAsset> asset(at->create());
    // Reuse the loader's field reading by going through a one-off scene-less context.
    struct Ctx final : FieldReadContext {
        Object* FindReferenced(const Json& v, std::string& err) override {
            if (v.is_object() && v.contains("resource") && v["resource"].is_string()) {
                if (Object* o = Resources::Load(v["resource"].get<std::string>())) return o;
                err = "no resource " + v["resource"].dump();
                return nullptr;
            }
            err = "a data asset can only refer to resources";
            return nullptr;
        }
        // Resolvers are held back until every field has been read, then run below in the order
        // they came.
        void Later(std::function<bool(std::string&)> r) override { later.push_back(std::move(r)); }
        std::vector<std::function<bool(std::string&)>> later;
    } ctx;
    // Without "fields" an empty object is used, and the asset keeps its class's default values.
    const Json& fields = doc.contains("fields") ? doc["fields"] : Json::object();
    if (!fields.is_object()) {
        Debug::LogError(file + ": \"fields\" must be an object");
        return nullptr;
    }
    const FieldList* list = at->fields();
    for (const auto& [key, value] : fields.items()) {
        const FieldEntry* f = list->Find(key);
        std::string err;
        if (!f || f->readOnly) err = "unknown field";
        else f->Read(at->self(asset.get()), value, ctx, err);
        if (!err.empty()) {
            Debug::LogError(file + ": field '" + key + "': " + err);
            return nullptr;
        }
    }
    for (auto& r : ctx.later) {
        std::string err;
        if (!r(err)) {
            Debug::LogError(file + ": " + err);
            return nullptr;
        }
    }
    // The name is the last part of the path: "C/Character/CharacterClothData" gives
    // "CharacterClothData".
    asset->SetName(std::filesystem::path(path).filename().string());
    asset->SetResourcePath(path);
    Object* raw = asset.get();
    store.owned.push_back(std::move(asset));
    return raw;
}

} // namespace

// A type registered again under the same name takes the earlier one's place, so Find has one
// answer per name.
void AssetRegistry::Add(const AssetType* type) {
    for (const AssetType*& t : AssetTypes())
        if (t->name == type->name) {
            t = type;
            return;
        }
    AssetTypes().push_back(type);
}

const AssetType* AssetRegistry::Find(std::string_view name) {
    for (const AssetType* t : AssetTypes())
        if (t->name == name) return t;
    return nullptr;
}

std::string Resources::Root() { return Application::dataPath() + "/resources"; }

Object* Resources::Load(std::string_view pathView) {
    auto& store = World::Current().Service<ResourceStore>();
    std::string path(pathView);
    if (auto it = store.byPath.find(path); it != store.byPath.end() && it->second && it->second->Life()->object)
        return it->second;
    // A path that failed once returns null here without touching the disk or logging again, until
    // Add supplies it.
    for (const auto& f : store.failed)
        if (f == path) return nullptr;
    if (!RecipeFiles::SafeRelative(path)) {
        Debug::LogError("Resources: refused path \"" + path + "\"");
        store.failed.push_back(path);
        return nullptr;
    }
    Object* loaded = nullptr;
    std::string file = Root() + "/" + path + ".json";
    // A JSON file wins over the loaders, even when reading it fails.
    if (std::filesystem::exists(file)) {
        loaded = LoadFile(store, path, file);
    } else {
        // The first loader to return an object ends the search.
        for (auto& loader : Loaders())
            if (auto made = loader(path)) {
                loaded = made.get();
                store.owned.push_back(std::move(made));
                break;
            }
        // A loader may instead have added the path along with others of its file.
        if (auto it = store.byPath.find(path); !loaded && it != store.byPath.end()) loaded = it->second;
    }
    if (!loaded) {
        store.failed.push_back(path);
        return nullptr;
    }
    store.byPath[path] = loaded;
    return loaded;
}

// An object that was under this path before stays in owned, so pointers handed out earlier remain
// valid. Clearing the failed entry lets Load find a path it had given up on.
void Resources::Add(std::string path, std::unique_ptr<Object> object) {
    auto& store = World::Current().Service<ResourceStore>();
    store.byPath[path] = object.get();
    std::erase(store.failed, path);
    store.owned.push_back(std::move(object));
}

std::string Resources::PathOf(const Object* object) {
    if (!object) return {};
    auto& store = World::Current().Service<ResourceStore>();
    // A linear search in path order: an object stored under two paths is reported under the
    // alphabetically first.
    for (const auto& [path, o] : store.byPath)
        if (o == object) return path;
    return {};
}

void Resources::AddLoader(std::function<std::unique_ptr<Object>(std::string_view)> loader) {
    Loaders().push_back(std::move(loader));
}

} // namespace engine
