/*
 * Checks the arithmetic and the hierarchy edits of transforms: converting between local and world
 * values under turned and scaled parents, changing parents, ordering siblings and passing the
 * active state down. Each test builds a few objects in a fresh World, sets local values and
 * compares what the transforms report. Positions and angles are compared with a tolerance, as
 * rotation leaves small rounding errors.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/math/MathPrint.h"

using namespace engine;

namespace {

// A failure is reported at these lines, not at the caller's, but each axis is checked separately.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CoreTransform : public ::testing::Test {
protected:
    World world;
};

// A parent at (10, 0, 0), turned 90° about y, scaled 2: local +z is world +x.
struct WorldCase {
    Vector3 local;
    Vector3 world;
};

TEST_F(CoreTransform, WorldAndLocalUnderRotatedScaledParent) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C", parent->transform());
    // For the last case, local (1, 2, 3) scales to (2, 4, 6), the turn sends +z to +x and +x to
    // -z, giving (6, 4, -2), and the parent's position makes it (16, 4, -2).
    const WorldCase cases[] = {
        {{0, 0, 0}, {10, 0, 0}},
        {{0, 0, 1}, {12, 0, 0}},
        {{1, 0, 0}, {10, 0, -2}},
        {{0, 1, 0}, {10, 2, 0}},
        {{1, 2, 3}, {16, 4, -2}},
    };
    for (const auto& c : cases) {
        child->transform()->SetLocalPosition(c.local);
        ExpectNear(child->transform()->position(), c.world);
        // The way back: setting the world position must restore the local one, and the parent's
        // inverse must agree.
        child->transform()->SetPosition(c.world);
        ExpectNear(child->transform()->localPosition(), c.local);
        ExpectNear(parent->transform()->InverseTransformPoint(c.world), c.local);
    }
    ExpectNear(child->transform()->lossyScale(), {2, 2, 2});
    // The child has no turn of its own, so its forward is the parent's, +z turned to +x.
    ExpectNear(child->transform()->forward(), {1, 0, 0});
}

TEST_F(CoreTransform, RotationComposesWithParent) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    GameObject* child = GameObject::Create("C", parent->transform());
    child->transform()->SetLocalEulerAngles({0, 45, 0});
    ExpectNear(child->transform()->eulerAngles(), {0, 135, 0}, 1e-3f);
    child->transform()->SetEulerAngles({0, 0, 0});
    // To face world 0 under a parent turned 90°, the child needs -90°, which reads back as 270°.
    ExpectNear(child->transform()->localEulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST_F(CoreTransform, SetParentKeepsWorldOrLocal) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetLocalPosition({5, 1, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    parent->transform()->SetLocalScale({2, 1, 1});
    GameObject* a = GameObject::Create("A");
    a->transform()->SetLocalPosition({1, 2, 3});
    a->transform()->SetLocalEulerAngles({0, 30, 0});

    // With `true` the world position and rotation stay put and the local values are worked out
    // anew for the turned, unevenly scaled parent.
    a->transform()->SetParent(parent->transform(), true);
    ExpectNear(a->transform()->position(), {1, 2, 3});
    EXPECT_LT(Quaternion::Angle(a->transform()->rotation(), Quaternion::Euler(0, 30, 0)), 0.01f);

    a->transform()->SetParent(nullptr, true);
    ExpectNear(a->transform()->position(), {1, 2, 3});
    // Going in and out of the scaled parent must not leave any of its scale behind.
    ExpectNear(a->transform()->localScale(), {1, 1, 1});

    GameObject* b = GameObject::Create("B");
    b->transform()->SetLocalPosition({1, 0, 0});
    // With `false` the local values stay, so the object jumps: (1, 0, 0) becomes (2, 0, 0), then
    // (0, 2, 0), and with (5, 1, 0) added, (5, 3, 0).
    b->transform()->SetParent(parent->transform(), false);
    ExpectNear(b->transform()->localPosition(), {1, 0, 0});
    // Local x (scaled 2) turned 90° about z points up.
    ExpectNear(b->transform()->position(), {5, 3, 0});
}

TEST_F(CoreTransform, SetParentRefusesCycles) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    LogCapture log;
    a->transform()->SetParent(b->transform());
    // The refused call changes nothing: A is still a root.
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(CoreTransform, SiblingOrder) {
    GameObject* p = GameObject::Create("P");
    GameObject* a = GameObject::Create("A", p->transform());
    GameObject* b = GameObject::Create("B", p->transform());
    GameObject* c = GameObject::Create("C", p->transform());
    // The order is now C, A, B.
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // The order is now C, B, A.
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(p->transform()->GetChild(1), b->transform());
    // An index past the end is clamped to the last place, giving C, A, B.
    b->transform()->SetSiblingIndex(99);
    EXPECT_EQ(p->transform()->GetChild(2), b->transform());
}

TEST_F(CoreTransform, DeactivatingAncestorReachesReparentedChild) {
    GameObject* p = GameObject::Create("P");
    GameObject* q = GameObject::Create("Q");
    q->SetActive(false);
    GameObject* c = GameObject::Create("C", p->transform());
    EXPECT_TRUE(c->activeInHierarchy());
    c->transform()->SetParent(q->transform());
    EXPECT_FALSE(c->activeInHierarchy());
    // Only the state inherited from the new parent changed; the child's own flag is still on.
    EXPECT_TRUE(c->activeSelf());
}

} // namespace
