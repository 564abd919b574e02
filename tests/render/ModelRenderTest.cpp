/*
 * Renders the showcase scene once and compares single pixels with the material colours of the
 * models' parts. Each sample point is given in its part's own space, taken to the world by the
 * part's transform and to a pixel by the main camera. The screen size and the lid's turn are
 * therefore set before the capture and left alone after it, so that picture and projection agree.
 */
#include <string>

#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"
#include "engine/scene/SceneLoader.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Rgba8;
using engine::Vector3;

class RenderModels : public rendertest::OffscreenWorld {};

/// What a model's part shows at a point of it: its main colour, lit.
bool Reads(Rgba8 p, int r, int g, int b) {
    // Lighting may darken a channel to 55 percent or lift it to 115 percent plus 12. A wanted 61
    // accepts 33 to 82; a wanted 0 still accepts up to 12, where a pure percentage would allow
    // nothing.
    auto near = [](int have, int want) { return have >= want * 55 / 100 && have <= want * 115 / 100 + 12; };
    return near(p.r, r) && near(p.g, g) && near(p.b, b);
}

TEST_F(RenderModels, TheShowcaseDrawsEachModelInItsOwnColours) {
    engine::Json doc;
    ASSERT_TRUE(engine::SceneLoader::ReadJsonFile(engine::Application::dataPath() + "/scenes/ModelShowcase.scene.json", doc));
    ASSERT_TRUE(engine::SceneLoader::LoadInto(scene, doc, "ModelShowcase.scene.json"));
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // A part moves on its own: the chest's lid opens on its hinge, the latch with it.
    engine::Transform* lid = scene->GetRootGameObjects().at(8)->transform()->Find("Lid");
    // at(8) is the ninth root in loaded order, so a root added before the chest in the scene file
    // shifts this lookup.
    ASSERT_NE(lid, nullptr);
    const float latchBefore = lid->Find("Latch")->position().y;
    lid->SetLocalEulerAngles({40, 0, 0});
    // The latch itself is not touched: its world height changes only through its parent, the lid.
    EXPECT_GT(lid->Find("Latch")->position().y, latchBefore + 0.2f);
    const engine::Image image = Capture("Models.png");
    struct Case {
        const char* part;
        Vector3 local; // a point on the part, in its own space
        int r, g, b;   // its material
    };
    const Case cases[] = {
        {"Duck/Body", {0, 0.02f, -0.2f}, 0xFF, 0xD2, 0x3F},
        {"Duck/Beak", {0, 0.03f, 0}, 0xFF, 0x8C, 0x1A},
        {"Cookie/Cookie", {0.12f, 0.05f, -0.14f}, 0xD9, 0x94, 0x4A},
        {"Milk/GableTop", {0.1f, 0.1f, -0.2f}, 0x3D, 0x7D, 0xD8},
        {"Mug/Cup", {0, 0, -0.17f}, 0xE8, 0x50, 0x4A},
        {"Carrot/Root", {0, 0, -0.09f}, 0xF5, 0x86, 0x2A},
        {"Carrot/Leaves", {0, 0.12f, -0.03f}, 0x4C, 0xAF, 0x50},
        {"Chest/Chest", {0.1f, -0.05f, -0.2f}, 0xE8, 0x50, 0x4A},
        {"Chest/Lid", {0, 0.04f, -0.42f}, 0xFF, 0xC9, 0x4D}, // the latch, up in the air
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        engine::Transform* t = nullptr;
        // The text after the slash is the part to find. A hit counts only if it sits directly
        // under this root and the path starts with the root's name; otherwise t goes back to null
        // and the next root is tried. For "Chest/Lid" that is "Lid" under the chest.
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (!t) t = root->transform()->Find(std::string(c.part).substr(std::string(c.part).find('/') + 1)),
                    t = t && t->parent() == root->transform() && std::string(c.part).starts_with(root->name()) ? t : nullptr;
        ASSERT_NE(t, nullptr);
        const Vector3 s = camera->WorldToScreenPoint(t->TransformPoint(c.local));
        // The cast drops the fraction: a point at x = 412.7 lies in pixel column 412.
        const Rgba8 p = image.Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
        EXPECT_TRUE(Reads(p, c.r, c.g, c.b)) << rendertest::PixelText(p);
    }
}

} // namespace
