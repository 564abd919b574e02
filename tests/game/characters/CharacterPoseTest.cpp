/*
 * Checks a character's face and animation: animator states, eyes, mouth, blinking, the surprise
 * reaction and chewing. Each test gets a fresh character from the template, calls the pose, lets
 * time pass with Frames or Seconds, and reads which face objects are active or which state the
 * animator is in. The timed tests look shortly before and shortly after each expected change, so
 * they depend on the length of the clips, above all on Idle lasting 2 s.
 */
#include "tests/game/characters/CharacterFixture.h"

using namespace charactertest;

namespace {

class CharacterPoseTest : public CharacterFixture {
protected:
    void SetUp() override {
        // The base comes first: it sets the data path and registers the types that loading the
        // template needs.
        CharacterFixture::SetUp();
        character = MakeCharacter();
        pose = character->CharacterPose();
        eyes = pose->EyesNormal->transform();
    }
    // Asks the animator what it is playing, not the pose what it last requested.
    std::string State() const { return pose->animatorValue()->GetCurrentStateName(); }
    Character* character = nullptr;
    CharacterPose* pose = nullptr;
    engine::Transform* eyes = nullptr;
};

TEST_F(CharacterPoseTest, TheTemplateAnimatesEveryStateThePlayUses) {
    ASSERT_TRUE(pose->animatorValue());
    for (const char* state : {"Idle", "Surprise", "SitDown", "Walk", "Run", "LieDown"}) {
        SCOPED_TRACE(state);
        // Every state is entered from Idle, half a second in, so all are measured against the same
        // kind of reference.
        pose->ShowAnimation("Idle");
        Seconds(0.5f);
        engine::Transform* leg = character->transform()->Find("View/Figure/Legs/LeftLeg");
        engine::Transform* arm = character->transform()->Find("View/Figure/Body/LeftArm");
        const engine::Quaternion legIdle = leg->localRotation(), armIdle = arm->localRotation();
        const Vector3 figureIdle = character->transform()->Find("View/Figure")->localEulerAngles();
        pose->ShowAnimation(state);
        EXPECT_EQ(State(), state);
        float moved = 0;
        for (int frame = 0; frame < 20; ++frame) {
            Frames(1);
            // Adds up the leg's turn, the arm's turn and the change of the whole figure, and keeps
            // the largest sum of 20 frames. A leg at 6 degrees and an arm at 5 make 11 and pass,
            // and a state that only tilts the figure can pass as well.
            moved = std::max(moved, engine::Quaternion::Angle(leg->localRotation(), legIdle) +
                                        engine::Quaternion::Angle(arm->localRotation(), armIdle) +
                                        (character->transform()->Find("View/Figure")->localEulerAngles() - figureIdle)
                                            .magnitude());
        }
        if (std::string(state) != "Idle") {
            EXPECT_GT(moved, 10.0f) << "visibly different from Idle";
        }
    }
}

TEST_F(CharacterPoseTest, EyeOperationsShowExactlyOneSetOfEyes) {
    struct Case {
        void (CharacterPose::*show)();
        bool normal, smile, surprise;
    };
    // Each case starts from the eyes the one before it left, so the checks also cover hiding the
    // previous set.
    for (const Case c : {Case{&CharacterPose::ShowEyesSmile, false, true, false},
                         Case{&CharacterPose::ShowEyesSurprise, false, false, true},
                         Case{&CharacterPose::ShowEyesNormal, true, false, false}}) {
        (pose->*c.show)();
        EXPECT_EQ(Shown(pose->EyesNormal), c.normal);
        EXPECT_EQ(Shown(pose->EyesSmile), c.smile);
        EXPECT_EQ(Shown(pose->EyesSurprise), c.surprise);
    }
}

TEST_F(CharacterPoseTest, TheMouthIsRoundWhileSurprisedAndOnlyThen) {
    ASSERT_TRUE(pose->MouthSurprise) << "the template has a round mouth";
    struct Case {
        const char* name;
        std::function<void()> reach;
        bool round, smile, open;
    };
    // Exactly one of the three mouths is expected in each row. An open mouth wins over the round
    // one, and the round one replaces the smile for as long as the eyes are surprised.
    const Case cases[] = {
        {"at rest", [&] { pose->ShowEyesNormal(); }, false, true, false},
        {"happy", [&] { pose->ShowEyesSmile(); }, false, true, false},
        {"surprised eyes", [&] { pose->ShowEyesSurprise(); }, true, false, false},
        {"after the surprise reaction",
         [&] {
             pose->ShowAnimation("Idle"); // 2 s long: the surprise lasts as long
             pose->ShowEyesNormal();
             pose->ShowSurpriseAnimation();
             // Long enough for the whole reaction: about 0.5 s before it starts and 2 s of
             // surprise, 2.5 s together.
             Seconds(3.0f);
         },
         false, true, false},
        {"a bite while surprised",
         [&] {
             pose->ShowEyesSurprise();
             pose->SetMouthVisible(true);
         },
         false, false, true},
        {"surprised again after the bite",
         [&] {
             pose->ShowEyesSurprise();
             pose->SetMouthVisible(true);
             // Closing the mouth has to look at the eyes again: they are still surprised, so the
             // round mouth returns and not the smile.
             pose->SetMouthVisible(false);
         },
         true, false, false},
        {"surprised, then calm",
         [&] {
             pose->ShowEyesSurprise();
             pose->ShowEyesNormal();
         },
         false, true, false},
        {"surprised, hidden and shown again",
         [&] {
             pose->ShowEyesSurprise();
             character->gameObject()->SetActive(false);
             character->gameObject()->SetActive(true);
         },
         true, false, false},
        // Last: its reaction is left running.
        {"in the surprise reaction",
         [&] {
             pose->ShowEyesNormal();
             pose->ShowSurpriseAnimation();
             // Past the half second of waiting, and well before the reaction ends.
             Seconds(0.6f);
         },
         true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the face back to rest, because the cases share one character and would otherwise
        // inherit the last one's mouth and eyes.
        pose->SetMouthVisible(false);
        pose->ShowEyesNormal();
        c.reach();
        EXPECT_EQ(Shown(pose->MouthSurprise), c.round);
        EXPECT_EQ(Shown(pose->Smile), c.smile);
        EXPECT_EQ(Shown(pose->Mouth), c.open);
    }
}

TEST_F(CharacterPoseTest, BlinkWaitsTwoToFourSecondsAndNeverLeavesEyesHalfClosed) {
    pose->ShowAnimation("Idle");
    float firstClose = -1, time = 0;
    // Steps frame by frame until the eyes first flatten; -1 means that has not happened yet. The
    // limit of 4.2 s lies just beyond the longest wait, so a missing blink ends the loop and fails
    // the assertion after it.
    while (time < 4.2f && firstClose < 0) {
        Frames(1);
        time += Frame;
        if (eyes->localScale().y < 0.99f) firstClose = time;
    }
    ASSERT_GT(firstClose, 0) << "it blinked";
    EXPECT_GE(firstClose, 2.0f);
    EXPECT_LE(firstClose, 4.1f);
    Frames(2); // mid-blink
    // Makes sure the animation changes in the middle of a blink; with open eyes the next check
    // would prove nothing.
    ASSERT_LT(eyes->localScale().y, 0.99f);
    pose->ShowAnimation("Walk");
    EXPECT_FLOAT_EQ(eyes->localScale().y, 1.0f);
    // Just under the 2 s minimum, counted from the change to Walk.
    Seconds(1.9f);
    EXPECT_FLOAT_EQ(eyes->localScale().y, 1.0f) << "the new blink waits again";
    // True although the eyes are open: it also covers the wait between blinks.
    EXPECT_TRUE(pose->IsBlinking());
}

TEST_F(CharacterPoseTest, SurpriseHoldsTheCharacterThenReturnsToIdle) {
    pose->ShowAnimation("Idle"); // 2 s long: the surprise lasts as long
    pose->ShowEyesNormal();
    Interactable* self = character->interactableValue();
    // The character is busy from the call on, though the pose changes only after about 0.5 s. The
    // checks fall at 0.45, 0.55, 2.45 and 2.55 s, on either side of the start and the end of the
    // reaction.
    pose->ShowSurpriseAnimation();
    EXPECT_TRUE(self->GetBusy());
    Seconds(0.45f);
    EXPECT_EQ(State(), "Idle");
    Seconds(0.1f);
    EXPECT_EQ(State(), "Surprise");
    EXPECT_TRUE(Shown(pose->EyesSurprise));
    EXPECT_TRUE(self->GetBusy()) << "cannot be picked up meanwhile";
    Seconds(1.9f);
    EXPECT_TRUE(self->GetBusy());
    Seconds(0.1f);
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(Shown(pose->EyesNormal));
    EXPECT_FALSE(self->GetBusy());

    pose->AllowPoseChange = false;
    pose->ShowSurpriseAnimation();
    // Longer than the initial wait, so a surprise that was merely delayed would show up here.
    Seconds(0.6f);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(self->GetBusy());
}

TEST_F(CharacterPoseTest, ChewingOpensTheMouthFourTimes) {
    pose->ShowEyesNormal();
    pose->SetMouthVisible(false);
    pose->ShowEating();
    EXPECT_TRUE(Shown(pose->EyesSmile));
    std::vector<bool> mouth;
    for (int step = 0; step < 8; ++step) {
        // The mouth changes every 0.2 s. A first step of 0.1 s puts the samples at 0.1, 0.3 and so
        // on up to 1.5 s, in the middle of each phase and away from the changes.
        Seconds(step == 0 ? 0.1f : 0.2f);
        mouth.push_back(Shown(pose->Mouth));
    }
    EXPECT_EQ(mouth, (std::vector<bool>{true, false, true, false, true, false, true, false}));
    EXPECT_TRUE(Shown(pose->EyesSmile)) << "at 1.5 s";
    Seconds(0.2f);
    EXPECT_TRUE(Shown(pose->EyesNormal));
    EXPECT_FALSE(character->interactableValue()->GetBusy());
}

TEST_F(CharacterPoseTest, ReactivationKeepsTheFaceAndReplaysTheLastState) {
    EXPECT_FALSE(Shown(pose->EyesNormal)) << "hidden until someone shows the eyes";
    EXPECT_FALSE(Shown(pose->Mouth));
    // Smiling eyes and an open mouth both differ from the hidden face of a new character, so a
    // reset on reactivation would be noticed.
    pose->ShowAnimation("Walk");
    pose->ShowEyesSmile();
    pose->SetMouthVisible(true);
    character->gameObject()->SetActive(false);
    character->gameObject()->SetActive(true);
    EXPECT_TRUE(Shown(pose->EyesSmile));
    EXPECT_TRUE(Shown(pose->Mouth));
    EXPECT_FALSE(Shown(pose->EyesNormal));
    EXPECT_EQ(State(), "Walk");
}

} // namespace
