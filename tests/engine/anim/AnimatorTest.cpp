/*
 * Plays hand-built animator states on a small object tree and checks the pose, the events and the
 * reported state after set amounts of time. The fixture makes a parent with an Animator and a
 * Listener and a child that curves address by name. Idle, a 2 s one-shot, comes first and is
 * therefore the default; Wave is a 1 s loop with three curves and two events. A test calls Play,
 * advances the frame loop and then reads the transforms or what the Listener heard.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/time/FrameLoop.h"

using namespace engine;

namespace {

/// Counts the animation events it receives.
class Listener : public Component {
public:
    // An animation event names its method by text, so the names registered here must match those
    // in the states' events.
    static void Fields(FieldTable<Listener>& t) {
        t.Method("Step", &Listener::Step);
        t.Method("Jump", &Listener::Jump);
    }
    void Step() { heard.push_back("Step"); }
    void Jump() { heard.push_back("Jump"); }
    std::vector<std::string> heard;
};

class AnimatorFixture : public ::testing::Test {
protected:
    // The object is inactive while the components are added and the states filled in. Activating
    // it last lets the Animator find its states when it is enabled and start the first one.
    void SetUp() override {
        go = GameObject::Create("Toy");
        arm = GameObject::Create("Arm", go->transform())->transform();
        go->SetActive(false);
        animator = go->AddComponent<Animator>();
        listener = go->AddComponent<Listener>();
        AnimatorState wave{"Wave", 1.0f, true, {}, {}};
        wave.curves.push_back({"Arm", AnimatedProperty::LocalPosition, {{0.0f, {0, 0, 0}}, {1.0f, {2, 0, 0}}}});
        // The last key is at 0.5 s of a 1 s state, so the scale should hold 3 through the second
        // half of each loop.
        wave.curves.push_back({"", AnimatedProperty::LocalScale, {{0.0f, {1, 1, 1}}, {0.5f, {3, 3, 3}}}});
        wave.curves.push_back({"Arm", AnimatedProperty::LocalRotation, {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}}});
        wave.events = {{0.0f, "Jump"}, {0.25f, "Step"}};
        AnimatorState idle{"Idle", 2.0f, false, {}, {{1.5f, "Step"}}};
        animator->states = {idle, wave};
        go->SetActive(true);
    }
    static void Seconds(float s) { FrameLoop::RunSeconds(s); }
    int Count(const char* what) const {
        return static_cast<int>(std::count(listener->heard.begin(), listener->heard.end(), what));
    }

    World world;
    GameObject* go = nullptr;
    Transform* arm = nullptr;
    Animator* animator = nullptr;
    Listener* listener = nullptr;
};

TEST_F(AnimatorFixture, EnableStartsTheFirstStateAndPlaySetsNameAndLength) {
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(animator->currentStateLength(), 2.0f);
    EXPECT_TRUE(animator->Play("Wave"));
    EXPECT_EQ(animator->GetCurrentStateName(), "Wave");
    EXPECT_TRUE(animator->IsInState("Wave"));
    EXPECT_EQ(animator->currentStateLength(), 1.0f);
    EXPECT_EQ(animator->normalizedTime(), 0.0f);
    {
        // The unknown name and the second argument of 1 are each refused with an error, two in
        // all.
        LogCapture capture;
        EXPECT_FALSE(animator->Play("Dance"));
        EXPECT_FALSE(animator->Play("Idle", 1));
        EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    }
    EXPECT_EQ(animator->GetCurrentStateName(), "Wave") << "a failed Play keeps the state";
}

// Disabling normally drops the current state, so enabling starts Idle again; with
// keepStateOnDisable, Wave survives. Play runs in both passes because the first one ends in Idle.
TEST_F(AnimatorFixture, ReEnablingRestartsTheDefaultUnlessTheStateIsKept) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        animator->keepStateOnDisable = keep;
        animator->Play("Wave");
        go->SetActive(false);
        go->SetActive(true);
        EXPECT_EQ(animator->GetCurrentStateName(), keep ? "Wave" : "Idle");
    }
}

TEST_F(AnimatorFixture, KeysInterpolateLinearlyAndHoldAfterTheLast) {
    animator->Play("Wave");
    struct Case {
        float at;
        float armX, scale, yaw;
    };
    // At 0.25 s, x is a quarter of 2, the scale is halfway from 1 to 3 and the yaw is a quarter of
    // 90. At 0.75 s the scale is past its last key and stays 3.
    const Case cases[] = {{0.25f, 0.5f, 2.0f, 22.5f}, {0.5f, 1.0f, 3.0f, 45.0f}, {0.75f, 1.5f, 3.0f, 67.5f}};
    float now = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // The case times are absolute while Seconds takes a span, so only the distance from the
        // previous case is run.
        Seconds(c.at - now - 1e-4f);
        now = c.at;
        EXPECT_NEAR(arm->localPosition().x, c.armX, 0.02f);
        EXPECT_NEAR(go->transform()->localScale().x, c.scale, 0.04f);
        EXPECT_NEAR(arm->localEulerAngles().y, c.yaw, 0.5f);
    }
}

// After 1.25 s the loop is a quarter into its second pass, so x is 0.5, yet normalizedTime goes on
// counting passes and reads 1.25. Idle ends after 2 of the 3 s and stays at exactly 1.
TEST_F(AnimatorFixture, ALoopingStateWrapsAOneShotHoldsItsEnd) {
    animator->Play("Wave");
    Seconds(1.25f);
    EXPECT_NEAR(arm->localPosition().x, 0.5f, 0.04f) << "wrapped to a quarter";
    EXPECT_NEAR(animator->normalizedTime(), 1.25f, 0.02f);
    animator->Play("Idle");
    Seconds(3.0f);
    EXPECT_EQ(animator->normalizedTime(), 1.0f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorFixture, EventsFireOncePerCrossingAlsoOnLoops) {
    animator->Play("Wave");
    FrameLoop::Run(1);
    EXPECT_EQ(Count("Jump"), 1) << "an event at 0 fires as the state starts";
    Seconds(0.3f);
    EXPECT_EQ(Count("Step"), 1);
    // Time goes from about 0.3 s to 2.3 s. That crosses Step at 1.25 and 2.25 and Jump at 1 and 2,
    // bringing each to three.
    Seconds(2.0f); // through the ends at 1 and 2
    EXPECT_EQ(Count("Step"), 3);
    EXPECT_EQ(Count("Jump"), 3);
    animator->Play("Idle");
    // 4 s is twice the length of Idle, but its event at 1.5 s adds only one Step to the three from
    // Wave.
    Seconds(4.0f);
    EXPECT_EQ(Count("Step"), 4) << "a one-shot fires once";
}

TEST_F(AnimatorFixture, ABigStepStillFiresEveryCrossing) {
    animator->Play("Wave");
    animator->speed = 3.0f; // each step plays 0.9 s of the state, across the wrap
    // The state time goes to 0.9, 1.8 and 2.7 s. Each step passes one Jump, at 0, 1 and 2, and one
    // Step, at 0.25, 1.25 and 2.25, although the second and third also cross a wrap.
    for (int i = 0; i < 3; ++i) FrameLoop::Step(0.3f);
    EXPECT_EQ(Count("Step"), 3);
    EXPECT_EQ(Count("Jump"), 3);
}

TEST_F(AnimatorFixture, ACurveFollowsItsPathWhenTheChildrenChange) {
    // What changes under a playing animator: the curve moves whatever its
    // path names now, not the child it found first.
    enum class Change { Replaced, AppearsLater, RenamedAway, MovedAway };
    for (Change change : {Change::Replaced, Change::AppearsLater, Change::RenamedAway, Change::MovedAway}) {
        SCOPED_TRACE(static_cast<int>(change));
        animator->Play("Wave");
        Seconds(0.2f);
        Transform* old = arm;
        // From here until a new Arm is made, the curve's path names no child.
        if (change == Change::AppearsLater) old->gameObject()->SetName("Elsewhere");
        Seconds(0.1f);
        Transform* now = nullptr;
        switch (change) {
        case Change::Replaced:
            Object::DestroyImmediate(old->gameObject());
            // The object is gone, so the pointer is cleared and the checks and cleanup on `old`
            // are skipped.
            old = nullptr;
            now = GameObject::Create("Arm", go->transform())->transform();
            break;
        case Change::AppearsLater: now = GameObject::Create("Arm", go->transform())->transform(); break;
        case Change::RenamedAway: old->gameObject()->SetName("Old"); break;
        case Change::MovedAway: old->SetParent(nullptr); break;
        }
        const float oldAt = old ? old->localPosition().x : 0.0f;
        Seconds(0.2f);
        if (now) {
            // By now Wave is about 0.5 s in, where x is near 1. A child that was never written
            // would still be at 0.
            EXPECT_GT(now->localPosition().x, 0.5f) << "the new child is animated";
        }
        if (old) {
            EXPECT_EQ(old->localPosition().x, oldAt) << "the child the path no longer names stays";
        }
        // Back to one child named Arm for the next case.
        const bool oldIsChild = old && old->parent() == go->transform();
        // The loop runs over a copy, because destroying a child changes the parent's own list.
        for (Transform* t : std::vector<Transform*>(go->transform()->children())) Object::DestroyImmediate(t->gameObject());
        // In the MovedAway case the old arm is no longer under the parent, so the loop above
        // didn't reach it.
        if (old && !oldIsChild) Object::DestroyImmediate(old->gameObject());
        arm = GameObject::Create("Arm", go->transform())->transform();
    }
}

TEST_F(AnimatorFixture, AHeldPoseIsNotWrittenAgain) {
    // A still curve leaves the transform's change stamp alone, so what
    // follows the transform can rest; a moving one writes every frame.
    AnimatorState still{"Still", 1.0f, true, {}, {}};
    still.curves.push_back({"Arm", AnimatedProperty::LocalPosition, {{0.0f, {1, 0, 0}}, {1.0f, {1, 0, 0}}}});
    still.curves.push_back({"Arm", AnimatedProperty::LocalRotation, {{0.0f, {0, 30, 0}}, {1.0f, {0, 30, 0}}}});
    still.curves.push_back({"Arm", AnimatedProperty::LocalScale, {{0.0f, {2, 2, 2}}, {1.0f, {2, 2, 2}}}});
    animator->states.push_back(still);
    animator->Play("Still");
    Seconds(0.1f);
    EXPECT_EQ(arm->localPosition().x, 1.0f);
    EXPECT_EQ(arm->localScale().y, 2.0f);
    // The stamp is taken after the pose has been written once; that first write does change the
    // transform.
    const std::uint64_t stamp = Transform::changeCount();
    Seconds(0.5f);
    EXPECT_FALSE(arm->ChangedSince(stamp));
    animator->Play("Wave");
    Seconds(0.1f);
    EXPECT_TRUE(arm->ChangedSince(stamp));
}

// A name that was never set reads as false, without an error being needed to declare it first.
TEST_F(AnimatorFixture, BoolsReadBackWhatWasSet) {
    EXPECT_FALSE(animator->GetBool("open"));
    animator->SetBool("open", true);
    animator->SetBool("happy", false);
    EXPECT_TRUE(animator->GetBool("open"));
    EXPECT_FALSE(animator->GetBool("happy"));
    animator->SetBool("open", false);
    EXPECT_FALSE(animator->GetBool("open"));
}

} // namespace
