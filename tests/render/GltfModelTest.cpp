/*
 * Checks that models survive the way through binary glTF, that bad files are refused cleanly, and
 * that scenes use such models in place of JSON recipes. Glb, Floats and Triangle build small files
 * in memory; Summarise and ExpectOutwardWinding walk the nested parts of a built model so that two
 * models can be compared. The reader is tested directly on bytes first, then through the model
 * library, and last through the scene loader with DataFolder pointing the application at a
 * temporary data directory. A DataFolder must therefore exist before a scene that names its models
 * is loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/math/Matrix4x4.h"
#include "engine/platform/Application.h"
#include "engine/render/GltfModel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/TestComponents.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::BuiltModel;
using engine::GltfModel;
using engine::LogLevel;
using engine::ModelLibrary;
using engine::Vector3;

/// Vertex count and bounds in the model's space, over all its parts.
struct Summary {
    std::size_t vertices = 0;
    // Start inside out, so that the first vertex sets both corners. A model without vertices keeps
    // these infinite values.
    Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    std::vector<std::string> meshes; ///< "<mesh name> <colour>" depth first
};

// Walks the parts depth first, with toModel as the matrix of the parent. Each part's own matrix is
// multiplied on the right and handed down, so a beak at z −0.2 inside a body is measured where it
// stands in the whole model, not in its own space.
void Summarise(const std::vector<BuiltModel::Part>& parts, const engine::Matrix4x4& toModel, Summary& s) {
    for (const auto& part : parts) {
        const engine::Matrix4x4 m = toModel * engine::Matrix4x4::TRS(part.position, part.rotation, part.scale);
        for (const auto& pm : part.meshes) {
            // Name and colour are joined as text so that one vector comparison covers meshes,
            // materials and their order. std::to_string keeps six decimals, so smaller colour
            // differences do not count, and alpha is not compared at all.
            s.meshes.push_back(pm.mesh->name() + " " + std::to_string(pm.color.r) + "," + std::to_string(pm.color.g) +
                               "," + std::to_string(pm.color.b));
            for (const auto& v : pm.mesh->data().vertices) {
                const Vector3 p = m.MultiplyPoint3x4({v.px, v.py, v.pz});
                s.lo = Vector3::Min(s.lo, p);
                s.hi = Vector3::Max(s.hi, p);
                ++s.vertices;
            }
        }
        Summarise(part.parts, m, s);
    }
}

Summary Summarise(const BuiltModel& model) {
    Summary s;
    Summarise(model.parts, engine::Matrix4x4::identity(), s);
    return s;
}

/// Every triangle faces the way its vertices' normals point (outwards).
void ExpectOutwardWinding(const std::vector<BuiltModel::Part>& parts) {
    for (const auto& part : parts) {
        for (const auto& pm : part.meshes) {
            const auto& d = pm.mesh->data();
            int agree = 0, total = 0;
            // Written as t + 2 < size so that an empty or incomplete index list ends the loop
            // without reading past it or wrapping below zero.
            for (std::size_t t = 0; t + 2 < d.indices.size(); t += 3) {
                const auto& a = d.vertices[d.indices[t]];
                const auto& b = d.vertices[d.indices[t + 1]];
                const auto& c = d.vertices[d.indices[t + 2]];
                // The cross product of two edges points to the side from which the winding makes
                // the triangle face. Swapping two indices would flip it.
                const Vector3 face = Vector3::Cross(Vector3(b.px - a.px, b.py - a.py, b.pz - a.pz),
                                                    Vector3(c.px - a.px, c.py - a.py, c.pz - a.pz));
                // Triangles shrunk to a line or point, as may occur at a tip or pole, have no
                // direction and would only add noise. The length tested is twice the area.
                if (face.magnitude() < 1e-9f) continue;
                ++total;
                // The sum of the three vertex normals is direction enough, because only the sign
                // of the dot product is used.
                agree += Vector3::Dot(face, Vector3(a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz)) > 0;
            }
            // Allows a few stray triangles: of 12, more than 108 / 10 = 10 must agree, so at least
            // 11. A mesh with no usable triangle fails too, since 0 is not greater than 0.
            EXPECT_GT(agree, total * 9 / 10) << pm.mesh->name();
        }
        ExpectOutwardWinding(part.parts);
    }
}

// Compares vertex count, meshes with colours, and bounds, not each vertex, so the two models may
// order their vertices differently.
void ExpectSameModel(const BuiltModel& recipe, const BuiltModel& glb) {
    const Summary a = Summarise(recipe), b = Summarise(glb);
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_EQ(a.meshes, b.meshes);
    // Pointers to members let one loop body check x, y and z of both corners.
    for (auto axis : {&Vector3::x, &Vector3::y, &Vector3::z}) {
        EXPECT_NEAR(a.lo.*axis, b.lo.*axis, 1e-4f);
        EXPECT_NEAR(a.hi.*axis, b.hi.*axis, 1e-4f);
    }
}

// A temporary data directory that the application uses while this object lives. The constructor's
// reset comes after the environment variable is set, so that a folder found earlier is looked up
// anew; the destructor resets again so that later tests do not keep this one.
class DataFolder {
public:
    DataFolder() : env("PLAYHOUSE_DATA", dir.path.string()) { engine::Application::ResetForTests(); }
    ~DataFolder() { engine::Application::ResetForTests(); }
    std::string Write(const std::string& rel, const std::string& text) const { return dir.Write(rel, text); }
    std::string models() const { return (dir.path / "models").string(); }

private:
    // Must be declared before env, whose initialiser reads its path. Members are destroyed in
    // reverse, so the variable is put back before the directory goes.
    testsupport::TempDir dir;
    testsupport::EnvOverride env;
};

// Builds whatever the folder holds for the path, so despite its name it also goes through the glTF
// reader when a .glb is there. It uses EXPECT because ASSERT cannot return from a function with a
// result; after a failure the caller gets the model as Build left it.
BuiltModel FromRecipe(const std::string& folder, const std::string& path) {
    BuiltModel out;
    std::string error;
    EXPECT_TRUE(ModelLibrary::Build(folder, path, out, error)) << error;
    return out;
}

/// A .glb of a JSON chunk and an optional binary chunk, as a file holds it.
std::string Glb(std::string json, std::string bin = {}) {
    while (json.size() % 4) json += ' ';
    while (bin.size() % 4) bin += '\0';
    // Writes the number as four bytes, lowest first, as the format demands on every machine: 48
    // becomes 30 00 00 00 in hexadecimal.
    auto le = [](std::uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // A chunk is its length, a four-letter type and the data. The padding was added before this
    // point, so the length includes it and the next chunk starts on a multiple of four.
    std::string body = le(static_cast<std::uint32_t>(json.size())) + "JSON" + json;
    // The explicit length of 4 keeps the zero byte that belongs to the chunk type; built from the
    // literal alone, the string would end before it.
    if (!bin.empty()) body += le(static_cast<std::uint32_t>(bin.size())) + std::string("BIN\0", 4) + bin;
    // The header is 12 bytes: the magic word, version 2 and the length of the whole file, header
    // included.
    return "glTF" + le(2) + le(static_cast<std::uint32_t>(12 + body.size())) + body;
}

// Copies the floats as they lie in memory, which matches glTF's little-endian layout only on a
// little-endian host.
std::string Floats(std::initializer_list<float> values) {
    std::string s;
    for (float f : values) s.append(reinterpret_cast<const char*>(&f), sizeof f);
    return s;
}

/// One triangle in front of the origin (glTF's front is +z), its accessors
/// and nodes spliced in from `nodes` / `extra`.
std::string Triangle(const std::string& indices = "[0, 1, 2]", const std::string& nodes = R"([{"name": "Tri", "mesh": 0}])",
                     const std::string& primitive = R"("attributes": {"POSITION": 0}, "indices": 1, "material": 0)",
                     float size = 1.0f) {
    // Takes each digit as one 32-bit index and skips everything else, so "[0, 1, 7]" gives 0, 1
    // and 7. Only indices 0 to 9 can be written this way: "12" would become 1 and 2.
    std::string idx;
    for (char c : indices)
        if (c >= '0' && c <= '9') idx += static_cast<char>(c - '0'), idx += std::string(3, '\0');
    // Three corners of three floats make 36 bytes, the fixed length of the first buffer view and
    // the offset of the second. With three indices the buffer is 36 + 12 = 48 bytes long.
    const std::string bin = Floats({0, 0, size, size, 0, size, 0, size, size}) + idx;
    // Accessor 0 holds the positions and accessor 1 the indices, and the scene starts at node 0.
    // Text passed for nodes or primitive has to keep to these numbers, unless breaking them is the
    // point of the test.
    const std::string json = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": )" + nodes +
                             R"(, "meshes": [{"primitives": [{)" + primitive + R"(}]}],
        "materials": [{"name": "red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
        "buffers": [{"byteLength": )" + std::to_string(bin.size()) + R"(}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": )" +
                             std::to_string(idx.size()) + R"(}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                      {"bufferView": 1, "componentType": 5125, "count": )" + std::to_string(idx.size() / 4) +
                             R"(, "type": "SCALAR"}]})";
    return Glb(json, bin);
}

TEST(RenderGltfModel, EveryRecipeWrittenByTheExportToolLoadsBackWithTheSameVerticesBoundsAndMaterials) {
    const auto paths = ModelLibrary::List();
    // Without a minimum, an empty list would let the loop below run zero times and the test pass.
    ASSERT_GE(paths.size(), 5u);
    const std::string tool = std::string(PLAYHOUSE_BINARY_DIR) + "/tools/model_export/playhouse_model_export";
    testsupport::TempDir out;
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        const std::string rel = path.substr(ModelLibrary::Prefix.size());
        const fs::path glb = out.path / "models" / (rel + ".glb");
        fs::create_directories(glb.parent_path());
        // Only the tool's normal output is dropped; what it writes to the error stream still shows
        // up in the test log.
        const std::string command = tool + " " + path + " " + glb.string() + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // Only the .glb is in that folder, so this is the glTF reader's model.
        const BuiltModel recipe = FromRecipe(ModelLibrary::Folder(), path);
        const BuiltModel back = FromRecipe((out.path / "models").string(), path);
        // A successful build is not enough: for an unreadable .glb a later test expects a warning
        // and a fallback shape, not a failed load.
        EXPECT_TRUE(back.warning.empty()) << back.warning;
        ExpectSameModel(recipe, back);
        ExpectOutwardWinding(back.parts);
        // Has to stop the test here, because the loop below indexes both lists with the same i.
        ASSERT_EQ(recipe.parts.size(), back.parts.size());
        for (std::size_t i = 0; i < recipe.parts.size(); ++i) {
            EXPECT_EQ(recipe.parts[i].name, back.parts[i].name);
            EXPECT_NEAR(recipe.parts[i].position.z, back.parts[i].position.z, 1e-6f);
            // The dot product is squared because a quaternion and its negative are the same
            // rotation: −1 counts as a match just like 1.
            EXPECT_NEAR(engine::Quaternion::Dot(recipe.parts[i].rotation, back.parts[i].rotation) *
                            engine::Quaternion::Dot(recipe.parts[i].rotation, back.parts[i].rotation), 1.0f, 1e-5f);
        }
    }
}

TEST(RenderGltfModel, GlTFsFrontTowardsPlusZBecomesTheEnginesFrontTowardsMinusZ) {
    // However small the faces (a chocolate chip's), the normals made from them are whole.
    for (float size : {1.0f, 0.001f}) {
        SCOPED_TRACE(size);
        BuiltModel model;
        std::string error;
        ASSERT_TRUE(GltfModel::Read(Triangle("[0, 1, 2]", R"([{"name": "Tri", "mesh": 0}])",
                                             R"("attributes": {"POSITION": 0}, "indices": 1, "material": 0)", size),
                                    "Models/T", model, error)) << error;
        ASSERT_EQ(model.parts.size(), 1u);
        const auto& mesh = model.parts[0].meshes.at(0);
        // A mesh is named after the model's path, its part and its material. Scene data refers to
        // meshes by names of this form, so a change here breaks those references.
        EXPECT_EQ(mesh.mesh->name(), "Models/T:Tri:red");
        EXPECT_EQ(mesh.color.r, 1.0f);
        const auto& v = mesh.mesh->data().vertices;
        ASSERT_EQ(v.size(), 3u);
        // The file has the triangle at z = +size, so the sign shows that the axis was turned.
        // Turning one axis mirrors the shape, which is why the winding is checked again below.
        EXPECT_FLOAT_EQ(v[0].pz, -size);
        // No normals in the file: they come from the face, which glTF winds counter-clockwise seen from +z
        // (the viewer in front), so here they point at the engine's viewer, towards −z.
        for (const auto& each : v) EXPECT_NEAR(each.nz, -1.0f, 1e-5f);
        // With size 0.001 the cross product is about 1e-6 long, still above the 1e-9 limit for
        // skipped triangles, so the small case is really checked.
        ExpectOutwardWinding(model.parts);
    }
}

TEST(RenderGltfModel, AMalformedFileIsAOneLineErrorAndLeavesNothing) {
    const std::string good = Triangle();
    std::string badHeader = good;
    // Byte 8 is the lowest byte of the total length in the header, after four bytes of magic and
    // four of version. The length then no longer matches the size of the file.
    badHeader[8] = static_cast<char>(badHeader[8] + 4);
    // error is a piece of text that the message must contain. An empty one is found in any
    // message, so those rows only ask that reading fails with some one-line error; for the node
    // that is its own child, they also ask that reading ends at all.
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "not a binary glTF"},
        {"text", "{\"asset\": {}}", "not a binary glTF"},
        {"cut in half", good.substr(0, good.size() / 2), "bytes in the file"},
        {"header length", badHeader, "bytes in the file"},
        {"bad JSON", Glb("{\"asset\": "), ""},
        {"no scene", Glb(R"({"asset": {"version": "2.0"}})"), "no scene"},
        {"index past the vertices", Triangle("[0, 1, 7]"), "index 7 past its vertices"},
        {"not triangles", Triangle("[0, 1, 2]", R"([{"name": "Tri", "mesh": 0}])",
                                   R"("attributes": {"POSITION": 0}, "mode": 1)"), "is not triangles"},
        {"position of the wrong type", Triangle("[0, 1, 2]", R"([{"name": "Tri", "mesh": 0}])",
                                              R"("attributes": {"POSITION": 1}, "indices": 1)"), "wrong element type"},
        {"nameless part", Triangle("[0, 1, 2]", R"([{"mesh": 0}])"), "a part needs a name"},
        {"node in a loop", Triangle("[0, 1, 2]", R"([{"name": "Tri", "mesh": 0, "children": [0]}])"), ""},
        {"outside buffer",
         Glb(R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "../../secret.bin"}]})"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltModel model;
        // A part is put in beforehand so that the check for an empty model proves that a failed
        // Read clears what was there, rather than just never adding to it.
        model.parts.emplace_back();
        std::string error;
        EXPECT_FALSE(GltfModel::Read(c.bytes, "Models/T", model, error));
        EXPECT_TRUE(model.parts.empty());
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

class RenderGltfScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes the Recorder component known by name, which scene text in these tests relies on.
        testsupport::RegisterTestComponents();
        scene = world.CreateScene("Test");
        world.SetActiveScene(scene);
    }
    // Parses the text and loads it into the fixture's one scene, so a second call in the same test
    // works on a scene that was already loaded into. The result is the loader's verdict, which
    // some tests expect to be false.
    bool Load(const std::string& text) {
        return engine::SceneLoader::LoadInto(scene, engine::Json::parse(text), "test.scene.json");
    }
    engine::World world;
    engine::Scene* scene = nullptr;
};

// Has a Body but no Beak, unlike RoundDuck. Finding "Body/Beak" in a loaded duck therefore proves
// that the .glb was used and not this recipe.
constexpr const char* BoxDuck = R"({"materials": {"yellow": "#FFD23F"}, "parts": [
    {"name": "Body", "shapes": [{"kind": "box", "size": [0.4, 0.3, 0.4], "material": "yellow"}]}]})";
constexpr const char* RoundDuck = R"({"materials": {"yellow": "#FFD23F", "orange": "#F28C28"}, "parts": [
    {"name": "Body", "shapes": [{"kind": "ellipsoid", "size": [0.4, 0.3, 0.4], "material": "yellow"}],
     "parts": [{"name": "Beak", "position": [0, 0.1, -0.2], "shapes": [
        {"kind": "cone", "radius": 0.05, "height": 0.1, "material": "orange"}]}]}]})";

TEST_F(RenderGltfScene, AGlbBesideARecipeReplacesItWithItsPartsInSceneData) {
    DataFolder data;
    data.Write("models/Round.json", RoundDuck);
    const BuiltModel round = FromRecipe(data.models(), "Models/Round");
    data.Write("models/Duck.json", BoxDuck);
    // The duck now has a recipe and a .glb that disagree on purpose, while OnlyGlb has no recipe
    // to fall back on.
    data.Write("models/Duck.glb", GltfModel::Write(round));
    data.Write("models/OnlyGlb.glb", GltfModel::Write(round));
    // Duck is there as two files but must be listed once, and a .glb alone is enough to be listed.
    EXPECT_EQ(ModelLibrary::List(), (std::vector<std::string>{"Models/Duck", "Models/OnlyGlb", "Models/Round"}));
    engine::LogCapture log;
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "Duck", "model": "Models/Duck"},
        {"name": "Other", "model": "Models/OnlyGlb"},
        {"name": "Beak", "components": [{"type": "MeshRenderer", "fields": {"sharedMesh": {"resource": "Models/Duck:Body:Beak:orange"}}}]}]})"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    const auto roots = scene->GetRootGameObjects();
    engine::Transform* beak = roots[0]->transform()->Find("Body/Beak");
    ASSERT_NE(beak, nullptr);
    // The recipe's −0.2 must come back unchanged after being written to glTF, whose front is the
    // other way, and read again.
    EXPECT_NEAR(beak->localPosition().z, -0.2f, 1e-6f);
    EXPECT_NE(roots[1]->transform()->Find("Body/Beak"), nullptr);
    const auto* r = roots[2]->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r->sharedMesh(), nullptr);
    // The same pointer, not just an equal mesh: a mesh named in scene data has to be the one the
    // built model uses, so that no second copy is made.
    EXPECT_EQ(r->sharedMesh(), beak->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMesh());
}

// A seat's anchor must ride on a model's moving part, so overrides reach the
// built parts: components on them and new objects under them.
TEST_F(RenderGltfScene, OverridesOnAModelledObjectReachItsParts) {
    DataFolder data;
    data.Write("models/Round.json", RoundDuck);
    // The override's path starts below the duck, while the Friend reference starts at the scene's
    // root. Friend names Tip, which the same override adds as a child, so references can only be
    // resolved once the new objects exist.
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Duck", "model": "Models/Round", "overrides": [
        {"path": "Body/Beak", "scale": [2, 2, 2], "components": [{"type": "Recorder", "fields": {"Friend": "Duck/Body/Beak/Tip"}}],
         "children": [{"name": "Tip", "position": [0, 0, -0.1], "components": [{"type": "Recorder"}]}]}]}]})"));
    engine::Transform* beak = scene->GetRootGameObjects()[0]->transform()->Find("Body/Beak");
    ASSERT_NE(beak, nullptr);
    EXPECT_NEAR(beak->localScale().x, 2, 1e-6f);
    engine::Transform* tip = beak->Find("Tip");
    ASSERT_NE(tip, nullptr);
    auto* recorder = beak->gameObject()->GetComponent<testsupport::Recorder>();
    ASSERT_NE(recorder, nullptr);
    // The reference names an object but must arrive as the Recorder on it, the component of the
    // field's type.
    EXPECT_EQ(recorder->Friend.get(), tip->gameObject()->GetComponent<testsupport::Recorder>());

    // Capturing starts only now, so the messages below come from the two loads that are meant to
    // fail: overrides on a plain object, and a path the model does not have.
    engine::LogCapture log;
    EXPECT_FALSE(Load(R"({"objects": [{"name": "Plain", "overrides": [{"path": "Body"}]}]})"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "only a prefab instance or a modelled object has overrides"));
    EXPECT_FALSE(Load(R"({"objects": [{"name": "Duck", "model": "Models/Round", "overrides": [{"path": "Wing"}]}]})"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no child \"Wing\""));
}

TEST_F(RenderGltfScene, ABrokenGlbWarnsOnceAndFallsBackToItsRecipeOrToABox) {
    DataFolder data;
    data.Write("models/Duck.json", BoxDuck);
    data.Write("models/Duck.glb", "glTF garbage");
    // Has no recipe beside it, and its third index points past the three vertices, so only the box
    // is left to draw.
    data.Write("models/Lost.glb", Triangle("[0, 1, 9]"));
    engine::LogCapture log;
    // Duck is loaded twice on purpose: its warning must still appear once, not once per object.
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Duck", "model": "Models/Duck"}, {"name": "Duck", "model": "Models/Duck"},
                                     {"name": "Lost", "model": "Models/Lost"}]})"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Duck.glb: not a binary glTF (.glb) file; drawn from its recipe"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Lost.glb: node 0 'Tri' primitive 0: index 9 past its vertices; drawn as a box"), 1);
    // The total shows that nothing else warned besides the two messages counted above.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    const auto roots = scene->GetRootGameObjects();
    // Body comes from the duck's recipe, so the fallback child must be absent there; the lost
    // model has to show the opposite.
    EXPECT_NE(roots[0]->transform()->Find("Body"), nullptr);
    EXPECT_EQ(roots[0]->transform()->Find(engine::Model::FallbackName), nullptr);
    EXPECT_NE(roots[2]->transform()->Find(engine::Model::FallbackName), nullptr);
}

} // namespace
