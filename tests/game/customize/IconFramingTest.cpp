/*
 * Checks how the icon generator brings a model in front of its camera and saves the picture as a
 * PNG. SetUp wires a camera and a capture target into the generator, and Model hangs boxes under
 * that target. CenterObjectInCaptureBounds picks a child, moves it onto the camera's axis and
 * leaves its name in TextureName, which SaveTexture then uses as the file name, so framing comes
 * before saving.
 */
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "game/customize/IconGenerator.h"
#include "tests/game/customize/CustomizeFixture.h"
#include "tests/support/TempDir.h"

namespace {

/// The icon generator's camera at the origin looking along +z, and models
/// placed anywhere under its capture target.
class IconFraming : public ::testing::Test {
protected:
    void SetUp() override {
        customizetest::UseGameData(temp.path / "user");
        IconGenerator::ResetForTests();
        auto* cameraObject = engine::GameObject::Create("CaptureCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        target = engine::GameObject::Create("CaptureTarget")->transform();
        // The target stands away from the origin, so framing that mixed up local and world
        // positions would miss the camera's axis.
        target->SetPosition({3, -2, 7});
        generator = engine::GameObject::Create("Icons")->AddComponent<IconGenerator>();
        generator->camOrtho = camera;
        generator->captureTarget = target;
    }
    void TearDown() override { customizetest::Forget(); }

    // The root has no mesh and its only box sits 0.4 to the side, so centring the root would leave
    // the picture off centre. The position is a world one, set after parenting, so the target's
    // own position does not add to it.
    engine::GameObject* Model(const std::string& name, engine::Vector3 size, engine::Vector3 at) {
        engine::GameObject* model = engine::GameObject::Create(name, target);
        model->transform()->SetPosition(at);
        auto* part = engine::GameObject::Create("Part", model->transform());
        part->transform()->SetLocalScale(size);
        part->transform()->SetLocalPosition({0.4f, 0, 0}); // off the model's origin
        part->AddComponent<engine::MeshRenderer>()->mesh = engine::PrimitiveMesh::Box;
        return model;
    }

    // Members are destroyed in reverse order, so the world goes before the folder object does.
    testsupport::TempDir temp;
    engine::World world;
    engine::Camera* camera = nullptr;
    engine::Transform* target = nullptr;
    IconGenerator* generator = nullptr;
};

TEST_F(IconFraming, ASmallAndALargeModelFillThePictureAlikeOnTheCamerasAxis) {
    const struct {
        const char* name;
        engine::Vector3 size;
        float largest;
    } cases[] = {{"Button", {0.1f, 0.2f, 0.05f}, 0.2f}, {"Wardrobe", {2.5f, 1.0f, 0.6f}, 2.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* model = Model(c.name, c.size, {-4, 9, 1});
        generator->CenterObjectInCaptureBounds();
        // The distance at which 1.1 times the largest side just fills a view of 15 degrees, 7.5 to
        // each side of the axis. The button (0.2) belongs at about 0.836 and the wardrobe (2.5) at
        // about 10.44.
        const float d = 1.1f * c.largest / (2.0f * std::tan(7.5f * engine::Mathf::Deg2Rad));
        const engine::Vector3 centre = model->transform()->Find("Part")->position();
        EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
        EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
        EXPECT_NEAR(centre.z, d, 1e-3f);
        EXPECT_NEAR(generator->CaptureDepth, c.largest, 1e-5f);
        EXPECT_FLOAT_EQ(camera->fieldOfView, IconGenerator::CaptureFieldOfView);
        EXPECT_EQ(generator->TextureName, c.name);
        // The next model is the one framed once this one is switched off.
        model->SetActive(false);
    }
}

TEST_F(IconFraming, TheCaptureChildIsTheFirstActiveOneAndNoneWithoutChildren) {
    EXPECT_EQ(generator->TryGetActiveCaptureTargetChild(), nullptr);
    generator->CenterObjectInCaptureBounds(); // nothing to frame: nothing happens
    EXPECT_FLOAT_EQ(generator->CaptureDepth, 0.0f);
    engine::GameObject* first = Model("First", {1, 1, 1}, {});
    engine::GameObject* second = Model("Second", {1, 1, 1}, {});
    first->SetActive(false);
    EXPECT_EQ(generator->TryGetActiveCaptureTargetChild(), second->transform());
    // Finding the child also sets TextureName, so a caller that only wants the transform still
    // changes the name the next save uses.
    EXPECT_EQ(generator->TextureName, "Second");
    second->SetActive(false);
    EXPECT_EQ(generator->TryGetActiveCaptureTargetChild(), first->transform()); // none active: the first
}

TEST_F(IconFraming, SavingAnIconWritesAPictureOfItIntoTheDataFolderUnderAPlainName) {
    engine::GameObject* model = Model("Hair_Bun", {0.6f, 0.4f, 0.5f}, {});
    generator->CenterObjectInCaptureBounds();
    ASSERT_EQ(generator->TextureName, "Hair_Bun");
    // A white background gives the corner pixel a known value, from which the model can be told
    // apart.
    camera->backgroundColor = {1, 1, 1, 1};
    ASSERT_TRUE(generator->SaveTexture());
    EXPECT_EQ(generator->TextureName, ""); // one file a name
    engine::Image picture;
    std::string error;
    ASSERT_TRUE(engine::Image::ReadPng((temp.path / "user" / "icons" / "Hair_Bun.png").string(), picture, error)) << error;
    EXPECT_EQ(picture.width, IconGenerator::IconSize);
    EXPECT_EQ(picture.height, IconGenerator::IconSize);
    const engine::Rgba8 middle = picture.Pixel(64, 64), corner = picture.Pixel(2, 2);
    EXPECT_EQ(corner.r, 255); // the background
    // White sums to 765, so a sum below 750 means the middle pixel is clearly not background.
    EXPECT_LT(middle.r + middle.g + middle.b, 3 * 250); // the model, in the middle
    (void)model;

    generator->TextureName = "../prefs";
    EXPECT_FALSE(generator->SaveTexture());
    EXPECT_FALSE(std::filesystem::exists(temp.path / "prefs.png"));
}

} // namespace
