/*
 * Tests the way from a JSON recipe to meshes in a scene: ModelLibrary builds a recipe into a tree
 * of parts, Resources keeps the result per world, and SceneLoader turns the parts into child
 * objects with renderers. Some tests read the game's real data folder and check its recipes and
 * the colliders around them; others put their own recipes into a temporary folder through
 * DataFolder. The helpers walk part trees, gather models under box colliders and compare built
 * meshes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/IdleWorkQueue.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Application.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/TestComponents.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::BuiltModel;
using engine::Json;
using engine::LogLevel;
using engine::Model;
using engine::ModelLibrary;
using engine::Vector3;

// Gives every test a world with an active scene. The test components are registered before any
// scene text is loaded, since some of that text names the Recorder type.
class RenderModelLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::RegisterTestComponents();
        scene = world.CreateScene("Test");
        world.SetActiveScene(scene);
    }

    // The file name needs no file behind it; it is what error messages quote as their source.
    bool Load(const std::string& text, const std::string& file = "test.scene.json") {
        return engine::SceneLoader::LoadInto(scene, Json::parse(text), file);
    }

    engine::World world;
    engine::Scene* scene = nullptr;
};

/// The game's data folder moved to a fresh folder for one test.
class DataFolder {
public:
    // The reset runs in the body, after env has been set, so the application looks up its data
    // path again under the new value.
    DataFolder() : env("PLAYHOUSE_DATA", dir.path.string()) { engine::Application::ResetForTests(); }
    ~DataFolder() { engine::Application::ResetForTests(); } // env is put back after this
    std::string Write(const std::string& rel, const std::string& text) const { return dir.Write(rel, text); }
    fs::path path() const { return dir.path; }

private:
    // Must stay above env: members are built in this order and env's initialiser reads dir.path.
    // On the way out env goes first, while the folder object still exists.
    testsupport::TempDir dir;
    testsupport::EnvOverride env;
};

// Visits depth first, a parent before its own parts, and hands over the path from the root: a part
// B inside A arrives as "A/B". An empty prefix marks the top level and adds no slash.
void ForEachPart(const std::vector<BuiltModel::Part>& parts, const std::string& prefix,
                 const std::function<void(const BuiltModel::Part&, const std::string&)>& visit) {
    for (const auto& p : parts) {
        const std::string path = prefix.empty() ? p.name : prefix + "/" + p.name;
        visit(p, path);
        ForEachPart(p.parts, path, visit);
    }
}

TEST_F(RenderModelLibrary, EveryRecipeInTheFolderBuildsPartsOfUnitNormalsAndSensibleSize) {
    const auto paths = ModelLibrary::List();
    // Keeps the loop from passing on an empty or nearly empty listing.
    ASSERT_GE(paths.size(), 5u);
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        BuiltModel built;
        std::string error;
        ASSERT_TRUE(ModelLibrary::Build(ModelLibrary::Folder(), path, built, error)) << error;
        ForEachPart(built.parts, "", [](const BuiltModel::Part& part, const std::string& at) {
            SCOPED_TRACE(at);
            // A part without meshes is fine as a group, as long as it has parts below it.
            EXPECT_FALSE(part.meshes.empty() && part.parts.empty());
            for (const auto& m : part.meshes) {
                EXPECT_GE(m.mesh->data().indices.size(), 3u) << m.material;
                for (const auto& v : m.mesh->data().vertices)
                    ASSERT_NEAR(Vector3(v.nx, v.ny, v.nz).magnitude(), 1.0f, 1e-4f) << m.material;
            }
        });
        Vector3 center, extents;
        engine::Resources::Load<Model>(path)->Bounds(center, extents);
        // Extents are half-sizes, so each side of a model must measure between 0.02 and 5 units.
        for (float e : {extents.x, extents.y, extents.z}) {
            EXPECT_GT(e, 0.01f);
            EXPECT_LT(e, 2.5f);
        }
    }
}

/// Every object of scene and prefab data that carries a model and a box
/// collider on itself or above: the collider in its holder's space, the
/// scale from the holder down to the model's object.
struct ModelOnCollider {
    // scale and offset place the model's object in the space of the collider's holder. They stay
    // at their defaults when the holder itself carries the model.
    std::string where, model;
    Vector3 colliderSize, colliderCenter, scale{1, 1, 1}, offset;
};

// Callers pass a null Json for a missing key, which is no array and so gives the fallback.
Vector3 Vec(const Json& j, Vector3 fallback) { return j.is_array() ? Vector3(j[0], j[1], j[2]) : fallback; }

// Walks an object and its children and adds an entry for each model that has a box collider on its
// object or above. holder is the state inherited from the parent, null while no collider has been
// met. Only position and scale are composed.
void Scan(const Json& object, const std::string& where, const ModelOnCollider* holder, std::vector<ModelOnCollider>& out) {
    if (!object.is_object()) return;
    ModelOnCollider here;
    bool own = false;
    if (holder) {
        here = *holder;
        const Vector3 s = Vec(object.value("scale", Json()), Vector3::one());
        // The offset comes before the scale, because a position is measured in the parent's space
        // and the object's own scale does not act on it. A child at y 1 with scale 2 and a
        // grandchild at y 0.5 give 1 + 2 × 0.5 = 2.
        here.offset = here.offset + Vector3::Scale(here.scale, Vec(object.value("position", Json()), Vector3::zero()));
        here.scale = Vector3::Scale(here.scale, s);
    }
    for (const auto& c : object.value("components", Json::array()))
        if (c.value("type", "") == "BoxCollider") {
            const Json fields = c.value("fields", Json::object());
            // A collider of its own makes this object the new holder and drops what was inherited.
            // Scale restarts at 1, since the object's own scale acts on collider and model alike.
            here = {where, "", Vec(fields.value("size", Json()), Vector3::one()), Vec(fields.value("center", Json()), Vector3::zero())};
            own = true;
        }
    const bool has = own || holder;
    if (has && object.contains("model")) {
        ModelOnCollider found = here;
        found.where = where + "/" + object.value("name", "");
        found.model = object["model"];
        out.push_back(found);
    }
    // The pointer to the local is good for the whole recursion, which ends before this call
    // returns. Without a collider so far, the children get null again.
    for (const auto& child : object.value("children", Json::array()))
        Scan(child, where + "/" + object.value("name", ""), has ? &here : nullptr, out);
}

TEST_F(RenderModelLibrary, AModelOnAnObjectWithABoxColliderFillsTheColliderWithinATenth) {
    std::vector<ModelOnCollider> found;
    const fs::path data = engine::Application::dataPath();
    for (const auto& e : fs::recursive_directory_iterator(data))
        if (e.path().extension() == ".json" && (e.path().string().find("/scenes/") != std::string::npos ||
                                                e.path().string().find("/resources/") != std::string::npos)) {
            Json doc;
            ASSERT_TRUE(engine::SceneLoader::ReadJsonFile(e.path().string(), doc));
            const std::string file = e.path().filename().string();
            // Scene files hold a list under "objects", prefab files a single "object"; a file with
            // neither adds nothing.
            if (doc.contains("objects"))
                for (const auto& o : doc["objects"]) Scan(o, file, nullptr, found);
            if (doc.contains("object")) Scan(doc["object"], file, nullptr, found);
        }
    ASSERT_GE(found.size(), 4u); // the showcase's at least
    for (const auto& f : found) {
        SCOPED_TRACE(f.where + " " + f.model);
        const auto* model = engine::Resources::Load<Model>(f.model);
        ASSERT_NE(model, nullptr);
        ASSERT_FALSE(model->isFallback());
        Vector3 center, extents;
        model->Bounds(center, extents);
        // Bounds gives half-sizes, hence the doubling. Half-size 0.25 at scale 2 makes a side of
        // 1.0, which passes for a collider side of 1.05, where the tolerance is 0.105.
        const Vector3 size = Vector3::Scale(extents * 2.0f, f.scale), at = f.offset + Vector3::Scale(center, f.scale);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(size[axis], f.colliderSize[axis], 0.1f * f.colliderSize[axis]) << "size, axis " << axis;
            // The tolerance comes from the collider's size here as well: a share of the centre
            // itself would be zero for a collider centred on its object.
            EXPECT_NEAR(at[axis], f.colliderCenter[axis], 0.1f * f.colliderSize[axis]) << "centre, axis " << axis;
        }
    }
}

TEST_F(RenderModelLibrary, SceneDataAddressesAModelsPartsAsChildren) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Milk", "model": "Models/MilkCarton", "children": [{"name": "Straw"}],
        "components": [{"type": "Recorder", "fields": {"Others": ["Milk/GableTop", "Milk/Carton"]}}]}]})"));
    engine::GameObject* milk = scene->GetRootGameObjects().at(0);
    const auto& kids = milk->transform()->children();
    // The model's two parts come first, in recipe order, and the child written in the scene
    // follows them.
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0]->gameObject()->name(), "Carton");
    EXPECT_EQ(kids[1]->gameObject()->name(), "GableTop");
    EXPECT_EQ(kids[2]->gameObject()->name(), "Straw");
    auto* recorder = milk->GetComponent<testsupport::Recorder>();
    ASSERT_EQ(recorder->Others.size(), 2u);
    // The Recorder's path names a part that appears nowhere in the scene text, so references have
    // to be resolved after the model's parts exist.
    EXPECT_EQ(recorder->Others[0].get(), kids[1]->gameObject());
    // One renderer per material of the part, each drawing its own mesh resource in its colour.
    const auto renderers = kids[1]->gameObject()->GetComponents<engine::MeshRenderer>();
    ASSERT_EQ(renderers.size(), 2u);
    // A part's mesh is addressed by model path, part and material, joined with colons.
    EXPECT_EQ(engine::Resources::PathOf(renderers[0]->sharedMeshAsset.get()), "Models/MilkCarton:GableTop:blue");
    EXPECT_EQ(renderers[0]->sharedMesh(), engine::Resources::Load<engine::MeshAsset>("Models/MilkCarton:GableTop:blue")->mesh());
    engine::Color blue;
    ASSERT_TRUE(engine::Color::FromHtml("#3D7DD8", blue));
    EXPECT_NEAR(renderers[0]->material()->color().b, blue.b, 1e-3f);
    EXPECT_TRUE(renderers[0]->color.set);
    EXPECT_GT(kids[1]->localPosition().y, 0.1f);
}

TEST_F(RenderModelLibrary, APrefabWithAModelTakesOverridesOnItsPartsAndCopiesShareTheMeshes) {
    // Read before DataFolder exists; from then on the data path leads to the temporary folder,
    // which starts without this recipe.
    const std::string recipe = testsupport::ReadFile(engine::Application::dataPath() + "/models/MilkCarton.json");
    DataFolder data;
    data.Write("models/MilkCarton.json", recipe);
    data.Write("resources/Prefabs/Carton.json", R"({"type": "Prefab", "object": {"name": "Carton", "model": "Models/MilkCarton"}})");
    // GableTop is not in the prefab's text either: the override can find it only once the model
    // has been expanded.
    ASSERT_TRUE(Load(R"({"objects": [{"prefab": "Prefabs/Carton", "overrides": [{"path": "GableTop", "rotation": [0, 0, 30]}]}]})"));
    engine::GameObject* carton = scene->GetRootGameObjects().at(0);
    EXPECT_NEAR(carton->transform()->Find("GableTop")->localEulerAngles().z, 30.0f, 1e-3f);
    engine::GameObject* copy = engine::Instantiate(carton);
    const auto* a = carton->transform()->Find("Carton")->gameObject()->GetComponent<engine::MeshRenderer>();
    const auto* b = copy->transform()->Find("Carton")->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(b, nullptr);
    // The copy gets its own renderer, but both point at one mesh.
    EXPECT_EQ(a->sharedMesh(), b->sharedMesh());
    EXPECT_TRUE(b->color.set);
}

TEST_F(RenderModelLibrary, TheCacheBuildsAModelOncePerWorld) {
    DataFolder data;
    const char* one = R"({"materials": {"red": "#FF0000"}, "parts": [{"name": "A", "shapes": [{"kind": "ellipsoid", "size": [1, 1, 1], "material": "red"}]}]})";
    const char* two = R"({"materials": {"red": "#FF0000"}, "parts": [{"name": "A", "shapes": [{"kind": "ellipsoid", "size": [1, 1, 1], "material": "red"}]},
                                                                     {"name": "B", "shapes": [{"kind": "ellipsoid", "size": [1, 1, 1], "material": "red"}]}]})";
    data.Write("models/Toy.json", one);
    const auto* first = engine::Resources::Load<Model>("Models/Toy");
    ASSERT_NE(first, nullptr);
    // The file now describes two parts. The same pointer and a part count of 1 show that the
    // second load did not read it again.
    data.Write("models/Toy.json", two);
    EXPECT_EQ(engine::Resources::Load<Model>("Models/Toy"), first);
    EXPECT_EQ(first->built().parts.size(), 1u);
    ASSERT_TRUE(Load(R"({"objects": [{"name": "X", "model": "Models/Toy"}, {"name": "Y", "model": "Models/Toy"}]})"));
    const auto roots = scene->GetRootGameObjects();
    // Objects made from scene data use the cached model too: one child each, although the file
    // lists two parts by now.
    EXPECT_EQ(roots[0]->transform()->children().size(), 1u);
    EXPECT_EQ(roots[0]->transform()->Find("A")->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMesh(),
              roots[1]->transform()->Find("A")->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMesh());
    engine::World other; // another world builds its own, also when a part's mesh is asked for first
    // Load takes no world, so creating the second one is enough to redirect it. Part B exists only
    // in the rewritten recipe, which proves a new build.
    const auto* mesh = engine::Resources::Load<engine::MeshAsset>("Models/Toy:B:red");
    ASSERT_NE(mesh, nullptr);
    const auto* rebuilt = engine::Resources::Load<Model>("Models/Toy");
    ASSERT_EQ(rebuilt->built().parts.size(), 2u);
    // Asking for the mesh and then for the model must lead to one build, with B as the second
    // part; two builds would give different mesh pointers.
    EXPECT_EQ(mesh->mesh(), rebuilt->built().parts[1].meshes[0].mesh.get());
}

// Flattens both part trees in the same depth-first order and compares the meshes pair by pair:
// name, indices and vertex bytes. The comparison is bitwise, with no tolerance for rounding.
bool SameMeshes(const BuiltModel& a, const BuiltModel& b) {
    std::vector<const engine::Mesh*> ma, mb;
    ForEachPart(a.parts, "", [&](const BuiltModel::Part& p, const std::string&) { for (const auto& m : p.meshes) ma.push_back(m.mesh.get()); });
    ForEachPart(b.parts, "", [&](const BuiltModel::Part& p, const std::string&) { for (const auto& m : p.meshes) mb.push_back(m.mesh.get()); });
    if (ma.size() != mb.size()) return false;
    for (std::size_t i = 0; i < ma.size(); ++i) {
        const auto &da = ma[i]->data(), &db = mb[i]->data();
        // The vertex counts are compared first, because memcmp reads as many bytes from db as da
        // holds.
        if (ma[i]->name() != mb[i]->name() || da.indices != db.indices || da.vertices.size() != db.vertices.size() ||
            std::memcmp(da.vertices.data(), db.vertices.data(), da.vertices.size() * sizeof(engine::Vertex)) != 0)
            return false;
    }
    return true;
}

TEST_F(RenderModelLibrary, AModelBuiltOnAWorkerEqualsOneBuiltOnFirstUse) {
    const auto paths = ModelLibrary::List();
    // Looked up once here and captured by value, so the job carries its own copy of the string and
    // need not ask the library for it.
    const std::string folder = ModelLibrary::Folder();
    engine::IdleWorkQueue<BuiltModel> queue(paths, 2, false, [folder](const std::string& path, BuiltModel& out, std::string& error) {
        return ModelLibrary::Build(folder, path, out, error);
    });
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        while (queue.StateOf(path) != engine::IdleWorkQueue<BuiltModel>::JobState::Done) std::this_thread::yield();
        // Taken only after the job is reported as Done, so a result must be there, either with a
        // value or with an error text.
        auto ahead = queue.Take(path);
        // The message tests ahead again because the assertion also fails when there is no result
        // to read an error from.
        ASSERT_TRUE(ahead && ahead->ok) << (ahead ? ahead->error : "");
        BuiltModel here;
        std::string error;
        ASSERT_TRUE(ModelLibrary::Build(folder, path, here, error));
        EXPECT_TRUE(SameMeshes(ahead->value, here));
    }
}

TEST_F(RenderModelLibrary, ModelsBuiltAheadInTheWorldAreTheOnesLoaded) {
    const std::string path = ModelLibrary::List().front();
    // The returned number has to cover every listed recipe, so a single one that is not built
    // ahead fails here.
    EXPECT_EQ(ModelLibrary::Preload(2), static_cast<int>(ModelLibrary::List().size()));
    const auto* loaded = engine::Resources::Load<Model>(path);
    ASSERT_NE(loaded, nullptr);
    // Built directly from the folder, apart from the cached model, to have something to compare it
    // with.
    BuiltModel here;
    std::string error;
    ASSERT_TRUE(ModelLibrary::Build(ModelLibrary::Folder(), path, here, error));
    EXPECT_TRUE(SameMeshes(loaded->built(), here));
}

TEST_F(RenderModelLibrary, ABrokenRecipeWarnsOnceAndItsPropStandsInAsItsColliderBox) {
    DataFolder data;
    // Only the Beak is broken, by its negative radius; the Body is valid. One bad shape is enough
    // to make the whole Duck fall back.
    data.Write("models/Duck.json", R"({"materials": {"yellow": "#FFD23F"}, "parts": [
        {"name": "Body", "shapes": [{"kind": "ellipsoid", "size": [0.4, 0.3, 0.4], "material": "yellow"}]},
        {"name": "Beak", "shapes": [{"kind": "cone", "radius": -0.05, "height": 0.1, "material": "yellow"}]}]})");
    data.Write("models/Garbled.json", R"({"parts": [)");
    // Has to be in place before the load, which is when the warnings are written.
    engine::LogCapture log;
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "Duck", "model": "Models/Duck", "components": [
            {"type": "BoxCollider", "fields": {"size": [0.5, 0.4, 0.6], "center": [0, 0.2, 0]}},
            {"type": "Recorder", "fields": {"Others": ["Duck/Beak"]}}]},
        {"name": "Duck", "position": [2, 0, 0], "model": "Models/Duck"},
        {"name": "Blob", "model": "Models/Garbled"}]})"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Duck.json: part 'Beak', shape 0 (cone), 'radius': negative radius; drawn as a box"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Garbled.json: invalid JSON"), 1);
    // One warning per broken recipe, not per object: two objects use the Duck and one the Garbled
    // file.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const auto roots = scene->GetRootGameObjects();
    engine::Transform* box = roots[0]->transform()->Find(Model::FallbackName);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMesh(), engine::Mesh::Builtin(engine::PrimitiveMesh::Box));
    // The box takes over the collider's size and centre: 0.6 along z, and 0.2 up.
    EXPECT_NEAR(box->localScale().z, 0.6f, 1e-5f);
    EXPECT_NEAR(box->localPosition().y, 0.2f, 1e-5f);
    EXPECT_NE(roots[0]->transform()->Find("Beak"), nullptr); // still there for data that addresses it
    // The second Duck has no collider to copy, so its box keeps a scale of 1.
    EXPECT_NEAR(roots[1]->transform()->Find(Model::FallbackName)->localScale().x, 1.0f, 1e-5f);
    // Invalid JSON yields no parts at all, yet the object still gets its box.
    EXPECT_NE(roots[2]->transform()->Find(Model::FallbackName), nullptr);
}

// A recipe that is there but broken only warns, while a missing one fails the whole load with an
// error naming file, object and field.
TEST_F(RenderModelLibrary, AModelWithNoRecipeFailsTheLoadLikeAMissingPrefab) {
    engine::LogCapture log;
    EXPECT_FALSE(Load(R"({"objects": [{"name": "A", "model": "Models/NoSuchThing"}]})"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "test.scene.json: object 'A', field 'model': no model \"Models/NoSuchThing\""));
    // A path that climbs out with ".." is refused, and so is a model that is not a string.
    EXPECT_FALSE(Load(R"({"objects": [{"name": "A", "model": "Models/../scenes/Menu.scene"}]})"));
    EXPECT_FALSE(Load(R"({"objects": [{"name": "A", "model": 3}]})"));
    // None of the three failed loads may leave an object behind in the scene.
    EXPECT_TRUE(scene->GetRootGameObjects().empty());
}

} // namespace
