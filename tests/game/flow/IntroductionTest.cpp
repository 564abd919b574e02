/*
 * Checks what the introduction does with the camera and the characters, and how it hands over to
 * the room chosen in the menu. Entering GameTitle starts the change of room, with the state at
 * Paused until MoveSeconds have passed and Playing after that. The rest test calls
 * ShowIntroduction directly instead, on a scene it has disturbed first. The parameterised suites
 * repeat one test for each room number listed.
 */
#include "tests/game/ui/HudFixture.h"

namespace gametest {
namespace {

class GameIntroduction : public HudFixture {};

TEST_F(GameIntroduction, WithRoomZeroTheCameraStaysAndTheChangeStillCompletes) {
    MakeHudScene(GameState::GameTitle, 0);
    EXPECT_EQ(State(), GameState::Paused) << "the change to the chosen room is under way";
    EXPECT_FALSE(delegate->isFirstTimeValue());
    // Stops just short of the end to catch a camera that drifts during the change; the remaining
    // 0.1 seconds and one frame then complete it.
    Seconds(SceneController::MoveSeconds - 0.1f);
    EXPECT_NEAR(CameraX(), 0.0f, 1e-4f);
    Seconds(0.1f + Frame);
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(Room(), 0);
    EXPECT_NEAR(CameraX(), 0.0f, 1e-4f);
    EXPECT_TRUE(ViewShown(0)) << "re-entering room 0 keeps it shown";
    EXPECT_FALSE(curtain->isAnimating() && RootActive()) << "the change opened the curtain";
}

/// One run per room chosen in the menu.
class GameIntroductionRoom : public HudFixture, public ::testing::WithParamInterface<int> {};

TEST_P(GameIntroductionRoom, AllFiveCharactersStartInTheKitchenWhateverTheChosenRoom) {
    {
        const int chosen = GetParam();
        MakeHudScene(GameState::GameTitle, chosen);
        Seconds(SceneController::MoveSeconds + Frame);
        EXPECT_EQ(Room(), chosen);
        EXPECT_NEAR(CameraX(), SceneController::ArrivalX(chosen), 1e-3f);
        ASSERT_EQ(introduction->childrenValue().size(), 5u);
        for (Character* c : characters) {
            // The parent, the room number and the room's own list each record where a character
            // is, so all three are checked for agreement.
            EXPECT_EQ(c->transform()->parent(), Room(1)->transform());
            EXPECT_EQ(c->ActualRoomNumber, 1);
        }
        EXPECT_EQ(Room(1)->RoomCharacters.size(), 5u) << "each listed once";
    }
}

TEST_F(GameIntroduction, CharactersAreSetDownAtRest) {
    manager->SetGameState(GameState::Paused);
    MakeHudScene(GameState::Paused);
    for (Character* c : characters) {
        // Puts physics, colliders and rotation into the opposite of rest, as if the character were
        // being held, so the checks below pass only if ShowIntroduction restores each of them.
        auto* interactable = c->GetComponent<Interactable>();
        interactable->Rigidbody->SetIsKinematic(true);
        interactable->Rigidbody->SetUseGravity(false);
        interactable->SurfaceCollider->SetEnabled(false);
        interactable->BetweenInteractablesCollider->SetEnabled(false);
        c->transform()->SetLocalEulerAngles({0, 90, 10});
    }
    camera->transform()->SetPosition({30, 2, 0});
    introduction->ShowIntroduction();
    EXPECT_NEAR((camera->transform()->position() - Introduction::CameraPosition).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(camera->transform()->eulerAngles().x, 22.0f, 1e-3f);
    for (Character* c : characters) {
        auto* interactable = c->GetComponent<Interactable>();
        EXPECT_FALSE(interactable->Rigidbody->isKinematic());
        EXPECT_TRUE(interactable->Rigidbody->useGravity());
        EXPECT_TRUE(interactable->Rigidbody->detectCollisions());
        EXPECT_TRUE(interactable->SurfaceCollider->enabled());
        EXPECT_TRUE(interactable->BetweenInteractablesCollider->enabled());
        // The angle between the rotations is compared, not the Euler angles, since 0 and 360
        // degrees are the same rotation but different numbers.
        EXPECT_NEAR(engine::Quaternion::Angle(c->transform()->localRotation(), engine::Quaternion::identity()), 0.0f,
                    1e-3f);
    }
}

// Room 0 needs no camera move and room 1 is where the characters stand, so both special cases run
// beside ordinary ones.
INSTANTIATE_TEST_SUITE_P(ChosenRooms, GameIntroductionRoom, ::testing::Values(0, 1, 3, 5));

class GameIntroductionMissingRoom : public HudFixture, public ::testing::WithParamInterface<int> {};

TEST_P(GameIntroductionMissingRoom, ARoomTheHouseLacksStartsInRoomZeroInsteadOfAClosedCurtain) {
    {
        const int chosen = GetParam();
        // Has to exist before the scene is built, because the warning comes when GameTitle is
        // entered inside MakeHudScene.
        engine::LogCapture log;
        MakeHudScene(GameState::GameTitle, chosen);
        Seconds(SceneController::MoveSeconds + Frame);
        EXPECT_EQ(State(), GameState::Playing);
        EXPECT_EQ(Room(), 0);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Introduction] No room " + std::to_string(chosen) + "; starting in room 0"));
    }
}

// Room 5 is accepted in the suite above, so 6 is the first number past the end; -2 covers the
// other side of the range.
INSTANTIATE_TEST_SUITE_P(MissingRooms, GameIntroductionMissingRoom, ::testing::Values(7, 6, -2));

} // namespace
} // namespace gametest
