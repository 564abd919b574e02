/*
 * Checks a material's named colours, texture offsets, cloning and field reading, then how a
 * renderer moves from a shared material to a copy of its own. The first four tests work on bare
 * Material objects. The last three run in the RenderWorld fixture, two of them through
 * SceneLoader, because a colour in scene data has to end up in the renderer's own material and not
 * in the shared default.
 */
#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneLoader.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Color;
using engine::Json;
using engine::Material;

TEST(RenderMaterial, NamedColourProperties) {
    // With setFirst false, read is the default a fresh material gives: white for _Color and
    // _TintColor, which count as present, and black for _EmissionColor, which counts as absent
    // until it is set.
    struct Case {
        const char* property;
        bool setFirst;
        bool has;
        Color read;
    };
    const Color pink(1.0f, 0.6f, 0.7f, 1.0f);
    const Case cases[] = {
        {"_Color", false, true, Color::white()},
        {"_TintColor", false, true, Color::white()},
        {"_EmissionColor", false, false, Color::black()},
        {"_Color", true, true, pink},
        {"_TintColor", true, true, pink},
        {"_EmissionColor", true, true, pink},
    };
    for (const Case& c : cases) {
        Material m;
        if (c.setFirst) m.SetColor(c.property, pink);
        EXPECT_EQ(m.HasProperty(c.property), c.has) << c.property;
        EXPECT_EQ(m.GetColor(c.property), c.read) << c.property;
    }
}

TEST(RenderMaterial, DrawsWithColourTimesTintAndClonesEveryProperty) {
    Material m(Color(1.0f, 0.5f, 0.2f, 1.0f));
    m.SetName("Toy");
    m.SetColor("_TintColor", Color(0.5f, 1.0f, 1.0f, 0.5f));
    m.SetColor("_Spot", Color::green());
    // The product is taken channel by channel: red 1.0 × 0.5, green 0.5 × 1.0, blue 0.2 × 1.0,
    // alpha 1.0 × 0.5. The green _Spot has no part in it.
    EXPECT_EQ(m.drawColor(), Color(0.5f, 0.5f, 0.2f, 0.5f));
    auto copy = m.Clone();
    EXPECT_EQ(copy->name(), "Toy (Instance)");
    EXPECT_EQ(copy->drawColor(), m.drawColor());
    EXPECT_EQ(copy->GetColor("_Spot"), Color::green());
    // Equal values right after cloning would also hold if both shared one property table; writing
    // to the copy and reading the original rules that out.
    copy->SetColor("_Spot", Color::red());
    EXPECT_EQ(m.GetColor("_Spot"), Color::green());
}

TEST(RenderMaterial, TextureOffsetsPerNameAndCloned) {
    Material m;
    // A name that was never set reads as zero, with no entry needed first.
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), engine::Vector2::zero());
    m.SetTextureOffset("_MainTex", {0.25f, 0.5f});
    m.SetTextureOffset("_MainTex", {0.75f, 0.0f});
    m.SetTextureOffset("_Detail", {0.1f, 0.2f});
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), engine::Vector2(0.75f, 0.0f)) << "set again, not added twice";
    auto copy = m.Clone();
    EXPECT_EQ(copy->GetTextureOffset("_Detail"), engine::Vector2(0.1f, 0.2f));
    copy->SetTextureOffset("_Detail", {0, 0});
    EXPECT_EQ(m.GetTextureOffset("_Detail"), engine::Vector2(0.1f, 0.2f));
}

TEST(RenderMaterial, ReadsItsResourceFields) {
    // The fields read below hold plain values, so this context resolves nothing: a lookup sets the
    // error and the comma expression yields null, and work put off through Later is dropped.
    struct NoRefs final : engine::FieldReadContext {
        engine::Object* FindReferenced(const Json&, std::string& e) override { return e = "none", nullptr; }
        void Later(std::function<bool(std::string&)>) override {}
    } ctx;
    Material m;
    const engine::FieldList& fields = engine::FieldsOf<Material>();
    const Json data = Json::parse(R"({"_Color": "#FF0000", "_TintColor": [1, 1, 1, 0.5],
        "colors": [{"name": "_EmissionColor", "value": [0, 1, 0]}],
        "textureOffsets": [{"name": "_MainTex", "value": [0.5, 0]}]})");
    // Each top-level key has to match a registered field. The ASSERT stops the test before a null
    // entry is used.
    for (const auto& [key, value] : data.items()) {
        const engine::FieldEntry* f = fields.Find(key);
        ASSERT_NE(f, nullptr) << key;
        std::string error;
        EXPECT_TRUE(f->Read(&m, value, ctx, error)) << key << ": " << error;
    }
    EXPECT_EQ(m.color(), Color::red());
    EXPECT_EQ(m.GetColor("_TintColor").a, 0.5f);
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::green());
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), engine::Vector2(0.5f, 0.0f));
}

using RenderRendererMaterial = rendertest::RenderWorld;

TEST_F(RenderRendererMaterial, OwnCopyOnFirstUseLeavesTheSharedOneAlone) {
    Material shared(Color::blue());
    auto* a = engine::GameObject::Create("A")->AddComponent<engine::MeshRenderer>();
    auto* b = engine::GameObject::Create("B")->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(a->sharedMaterial(), &Material::Default());
    a->SetSharedMaterial(&shared);
    b->SetSharedMaterial(&shared);
    // The first call to material() gives the renderer its own copy, so the red goes there while
    // the shared one stays blue for b.
    a->material()->SetColor(Color::red());
    EXPECT_EQ(shared.color(), Color::blue());
    EXPECT_EQ(b->material()->color(), Color::blue());
    EXPECT_NE(a->material(), b->material());
    // Asking again returns the same copy; a new one per call would lose the changes made through
    // the earlier pointer.
    EXPECT_EQ(a->material(), a->material());
    // A new shared material replaces the own copy.
    Material green(Color::green());
    a->SetSharedMaterial(&green);
    EXPECT_FALSE(a->hasOwnMaterial());
    EXPECT_EQ(a->material()->color(), Color::green());
}

TEST_F(RenderRendererMaterial, ASceneColourStartsTheRenderersOwnMaterial) {
    const Json doc = Json::parse(R"({"objects": [
        {"name": "Red", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": "#FF0000"}}]},
        {"name": "Plain", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Torus", "color": null}}]}]})");
    ASSERT_TRUE(engine::SceneLoader::LoadInto(scene, doc, "colours.json"));
    auto roots = scene->GetRootGameObjects();
    auto* red = roots.at(0)->GetComponent<engine::MeshRenderer>();
    auto* plain = roots.at(1)->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(red->mesh, engine::PrimitiveMesh::Sphere);
    EXPECT_TRUE(red->hasOwnMaterial());
    EXPECT_EQ(red->material()->color(), Color::red());
    // Neither object names a shared material, so a colour written to the shared one instead of a
    // copy would show up here.
    EXPECT_EQ(Material::Default().color(), Color::white());
    // A null colour in the data counts as not set, so no copy is made.
    EXPECT_FALSE(plain->hasOwnMaterial());
}

TEST_F(RenderRendererMaterial, ABadMeshOrColourFailsTheLoadNamingTheField) {
    struct Case {
        const char* fields;
        const char* says;
    };
    const Case cases[] = {{R"({"mesh": "Teapot"})", "Teapot"}, {R"({"color": "pinkish"})", "pinkish"}};
    for (const Case& c : cases) {
        // A fresh capture per case keeps the error of the first case from satisfying the second.
        engine::LogCapture log;
        Json doc = Json::parse(R"({"objects": [{"name": "Toy", "components": [{"type": "MeshRenderer"}]}]})");
        doc["objects"][0]["components"][0]["fields"] = Json::parse(c.fields);
        EXPECT_FALSE(engine::SceneLoader::LoadInto(scene, doc, "bad.json"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.says)) << c.fields;
    }
}

} // namespace
