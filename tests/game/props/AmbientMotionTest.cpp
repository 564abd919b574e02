/*
 * Checks small motion and UI components by building one object at a time, stepping simulated
 * frames and comparing the result with a closed formula or a hand-worked total. Make opens a batch
 * and leaves it open, the test sets the component's fields, and Wake closes the batch and runs one
 * frame. That frame counts in every later sum of frames or seconds. Sine-driven positions are
 * checked against the global clock read after the frame, not against the object's age.
 */
#include <cmath>
#include <memory>

#include "engine/anim/PathFollower.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/RawImage.h"
#include "game/props/AnimateUI_UV.h"
#include "game/props/AnimateUV.h"
#include "game/props/Arrow.h"
#include "game/props/Control.h"
#include "game/props/FloatMovement.h"
#include "game/props/KeepRotation.h"
#include "game/props/PopUp.h"
#include "tests/game/interaction/InteractionFixture.h"

using namespace interactiontest;

namespace {

class Ambient : public InteractionFixture {
protected:
    // Each call has to be paired with Wake, because the batch opened here is still open on return.
    // Other components or objects may be added in between, and they then join the same batch.
    template <class T>
    T* Make(const std::string& name, Vector3 localPosition = {}, Vector3 euler = {}, engine::Transform* parent = nullptr) {
        world.BeginBatch();
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(localPosition);
        go->transform()->SetLocalEulerAngles(euler);
        T* c = go->AddComponent<T>();
        return c; // EndBatch by the caller once the fields are set
    }
    void Wake() {
        world.EndBatch();
        Frames(1);
    }
    // Turns an angle above 180 into its negative twin, so 350 reads as -10 and a swing through
    // zero has no jump. Exactly 180 stays 180.
    static float Roll(const engine::Transform* t) {
        float z = t->eulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
};

TEST_F(Ambient, FloatingObjectSwingsAroundItsStartingRoll) {
    FloatMovement* f = Make<FloatMovement>("Cloud", {1, 2, 3}, {0, 0, 30});
    f->amplitudeRot = 10;
    f->speedRot = 3;
    f->amplitudeX = 0.5f;
    f->speedX = 2;
    f->amplitudeY = 0.25f;
    f->speedY = 1;
    Wake();
    EXPECT_NEAR(f->speedX, 2.0f, 1e-6f) << "no deviation asked for";
    // Starting beyond any real angle lets the first frame set both extremes. At 60 frames a second
    // the loop spans 4 s, nearly two periods of sin(3t), so both ends of the swing are reached.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        const float t = engine::Time::time();
        const engine::Transform* tf = f->transform();
        float roll = Roll(tf);
        // Amplitude is in degrees and speed in radians a second, around the roll the object
        // started with. At t = 0.5 this gives 30 + 10 * sin(1.5), about 39.97.
        EXPECT_NEAR(roll, 30.0f + 10.0f * std::sin(3.0f * t), 0.05f);
        EXPECT_NEAR(tf->localPosition().x, 1.0f + 0.5f * std::sin(2.0f * t), 1e-4f);
        EXPECT_NEAR(tf->localPosition().y, 2.0f + 0.25f * std::sin(t), 1e-4f);
        EXPECT_FLOAT_EQ(tf->localPosition().z, 3.0f);
        lowest = std::min(lowest, roll);
        highest = std::max(highest, roll);
    }
    EXPECT_NEAR(lowest, 20.0f, 0.5f);
    EXPECT_NEAR(highest, 40.0f, 0.5f);
}

TEST_F(Ambient, RandomDeviationSpeedsEachFloaterUpWithinItsBound) {
    for (int i = 0; i < 20; ++i) {
        FloatMovement* f = Make<FloatMovement>("Leaf" + std::to_string(i));
        f->speedX = 1;
        f->speedY = 2;
        f->randomDesviation = 0.5f;
        Wake();
        EXPECT_GE(f->speedX, 1.0f);
        EXPECT_LE(f->speedX, 1.5f);
        // The deviation is added, not multiplied: with 0.5 a speed of 2 may reach 2.5, while
        // scaling would allow 3. Repeating it for 20 leaves samples the random range.
        EXPECT_GE(f->speedY, 2.0f);
        EXPECT_LE(f->speedY, 2.5f);
    }
}

TEST_F(Ambient, ArrowWigglesSidewaysAboutItsStart) {
    Arrow* a = Make<Arrow>("Hint", {2, 1, 0});
    a->Amplitude = 0.3f;
    Wake();
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const float t = engine::Time::time();
        // The test sets only the amplitude, so the 6 radians a second must be the component's own
        // speed.
        EXPECT_NEAR(a->transform()->localPosition().x, 2.0f + 0.3f * std::sin(6.0f * t), 1e-4f);
        EXPECT_FLOAT_EQ(a->transform()->localPosition().y, 1.0f);
    }
}

TEST_F(Ambient, KeepRotationStaysUprightUnderATurningParent) {
    GameObject* wheel = GameObject::Create("Wheel");
    KeepRotation* seat = Make<KeepRotation>("Seat", {1, 0, 0}, {}, wheel->transform());
    Wake();
    for (float angle : {30.0f, 135.0f, 270.0f}) {
        wheel->transform()->SetEulerAngles({0, 0, angle});
        // The parent is turned first, so this frame has to undo the turn. A seat that merely
        // followed its parent would read 30 at the first angle.
        Frames(1);
        EXPECT_NEAR(seat->transform()->eulerAngles().magnitude(), 0.0f, 1e-3f) << angle;
    }
}

TEST_F(Ambient, AnimateUVScrollsTheSharedMaterialWhileTheRendererIsOn) {
    engine::MeshRenderer* r = Make<engine::MeshRenderer>("Water");
    auto material = std::make_unique<engine::Material>();
    r->SetSharedMaterial(material.get());
    auto* uv = r->gameObject()->AddComponent<AnimateUV>();
    uv->uvAnimationRate = {0.5f, 0.25f};
    Wake();
    Seconds(1.0f);
    // One second at 0.5 and 0.25 a second gives those same offsets. The tolerances leave room for
    // the extra frame that Wake ran.
    engine::Vector2 after = material->GetTextureOffset("_MainTex");
    EXPECT_NEAR(after.x, 0.5f, 0.02f);
    EXPECT_NEAR(after.y, 0.25f, 0.01f);
    // While the renderer is off the material must not change, yet the component goes on counting.
    // After switching it on, one frame shows about 1.0: 0.5 from the visible second and 0.5 from
    // the hidden one. A paused count would show about 0.5.
    r->SetEnabled(false);
    Seconds(1.0f);
    EXPECT_EQ(material->GetTextureOffset("_MainTex"), after) << "a hidden renderer's material is left alone";
    r->SetEnabled(true);
    Frames(1);
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, 1.0f, 0.03f) << "the offset kept growing";
    // The default material must stay at zero, or the scroll would show on other renderers that use
    // it.
    EXPECT_EQ(engine::Material::Default().GetTextureOffset("_MainTex"), engine::Vector2::zero());
}

// A model's water is coloured by its recipe, so its renderer draws with its own material.
TEST_F(Ambient, AnimateUVScrollsTheMaterialAColouredRendererDrawsWith) {
    engine::MeshRenderer* r = Make<engine::MeshRenderer>("BathWater");
    r->color = {true, engine::Color(0.5f, 0.8f, 1.0f)};
    r->gameObject()->AddComponent<AnimateUV>()->uvAnimationRate = {0.5f, 0};
    Wake();
    Seconds(1.0f);
    // Stops the test here if the renderer has no material of its own, since the offset read next
    // would then say nothing about the coloured case.
    ASSERT_TRUE(r->hasOwnMaterial());
    EXPECT_NEAR(r->material()->GetTextureOffset("_MainTex").x, 0.5f, 0.02f);
    EXPECT_EQ(engine::Material::Default().GetTextureOffset("_MainTex"), engine::Vector2::zero());
}

TEST_F(Ambient, AnimateUIUVMovesTheRectangleEveryFrame) {
    engine::ui::RawImage* image = Make<engine::ui::RawImage>("Sky");
    image->uvRect = {0.1f, 0.2f, 0.5f, 0.5f};
    image->gameObject()->AddComponent<AnimateUI_UV>()->horizontalVelocity = 0.01f;
    Wake(); // one frame
    // The step is per frame, not per second. With Wake's frame this makes ten, so x goes from 0.1
    // to 0.1 + 10 * 0.01 = 0.2. The vertical 0.002 is not set here and comes from the component.
    Frames(9);
    EXPECT_NEAR(image->uvRect.x, 0.2f, 1e-5f);
    EXPECT_NEAR(image->uvRect.y, 0.2f + 10 * 0.002f, 1e-5f);
    EXPECT_FLOAT_EQ(image->uvRect.width, 0.5f);
    EXPECT_FLOAT_EQ(image->uvRect.height, 0.5f);
}

TEST_F(Ambient, ControlDrivesThePathBiasFromTheHorizontalAxis) {
    engine::PathFollower* path = Make<engine::PathFollower>("Train");
    path->points = {{0, 0, 0}, {10, 0, 0}};
    auto* control = path->gameObject()->AddComponent<Control>();
    control->pma = path;
    Wake();
    using engine::KeyCode;
    struct Case {
        KeyCode key;
        float axis;
    };
    // One arrow key and one letter key cover both signs of the axis. The bias must reach half the
    // axis value within a single frame and drop back to zero one frame after release, so no
    // smoothing is allowed.
    for (const Case c : {Case{KeyCode::RightArrow, 1.0f}, Case{KeyCode::A, -1.0f}}) {
        engine::Input::PushKey(c.key);
        Frames(1);
        EXPECT_FLOAT_EQ(path->velocityBias, 0.5f * c.axis);
        engine::Input::PushKeyUp(c.key);
        Frames(1);
        EXPECT_FLOAT_EQ(path->velocityBias, 0.0f);
    }
}

TEST_F(Ambient, PopUpCloseHidesItsTarget) {
    PopUp* p = Make<PopUp>("Window");
    GameObject* target = GameObject::Create("Panel");
    Wake();
    p->CLose(target);
    EXPECT_FALSE(target->activeSelf());
    // Nothing is expected afterwards: the check is that closing without a target returns normally.
    p->CLose(nullptr);
}

} // namespace
