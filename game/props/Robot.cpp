/*
 * Takes a toy robot from being dropped to the end of a walk. OnDrop starts a wait, Update watches
 * for the landing and calls StartWalking, and MoveRobot then lets Update steer and step it until
 * the frame count runs out. StopWalking and OnWalkAnimationEnded finish the walk and return the
 * body to physics. With an Animator, animation events link these steps; without one the methods
 * call each other directly.
 */
#include "game/props/Robot.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableStorable.h"
#include "game/props/OwnedLoop.h"
#include "kit/SceneSound.h"

void Robot::Fields(engine::FieldTable<Robot>& t) {
    t.Field("Animator", &Robot::Animator);
    t.Field("PivotView", &Robot::PivotView);
    t.Field("RobotView", &Robot::RobotView);
    t.State("interactable", &Robot::interactable);
    t.State("isWaitingToMove", &Robot::isWaitingToMove);
    t.State("isBusy", &Robot::isBusy);
    t.State("moveRobot", &Robot::moveRobot);
    t.State("angle", &Robot::angle);
    t.State("frames", &Robot::frames);
    t.State("framesGoal", &Robot::framesGoal);
    t.State("lastPosY", &Robot::lastPosY);
}

void Robot::Awake() { interactable = GetComponent<::Interactable>(); }

void Robot::OnDestroy() {
    if (SceneSound* sounds = SceneSound::instance()) OwnedLoop::Stop(robotClip, sounds->OnRobotEnabled.get());
}

// Lifting it again before it lands drops the wait. isBusy must fall too, or the next OnDrop would
// return early.
void Robot::OnDrag() {
    isWaitingToMove = false;
    isBusy = false;
}

void Robot::OnDrop() {
    if (isBusy) return;
    const InteractableStorable* storable = interactable ? interactable->InteractableStorable() : nullptr;
    if (storable && storable->IsStored()) return; // put away in a box, it stays put
    isWaitingToMove = true;
    // Raised at the drop, not at the first step, so a second drop during the fall or walk is
    // ignored.
    isBusy = true;
    lastPosY = transform()->position().y;
}

void Robot::Update() {
    if (isWaitingToMove) {
        // Landed: no longer falling and level with the frame before. Resting
        // contact leaves a trace of motion, so "still" allows a hair of it.
        const float y = transform()->position().y;
        const engine::Rigidbody* body = interactable ? interactable->Rigidbody.get() : nullptr;
        const float vy = body ? body->velocity().y : 0.0f;
        // Both tests must hold. Falling at 2 units per second moves it about 0.03 in a 60 Hz
        // frame, far above the limit. Without a body the speed counts as 0 and height alone
        // decides.
        const bool landed = std::abs(vy) < 1e-3f && std::abs(y - lastPosY) < 1e-4f;
        lastPosY = y;
        if (landed) StartWalking();
        return;
    }
    if (!moveRobot) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform* view = RobotView ? RobotView.get() : transform();
    // angle holds half the turning rate, so doubling it gives the full TurnDegreesPerSecond. The
    // view turns while the root is what moves.
    view->Rotate({0, 2 * angle * dt, 0});
    const engine::Vector3 here = transform()->position();
    // It walks against the view's forward axis, one unit per second.
    const engine::Vector3 next = here - view->forward() * dt;
    // At the edge of the picture it turns round; one already past it (the
    // camera moved on) may only come back towards the middle.
    if (OnSafeScreen(next) || (!OnSafeScreen(here) && FromMiddle(next) < FromMiddle(here))) transform()->SetPosition(next);
    else view->Rotate({0, 180, 0});
    // Counted in frames, not seconds, and frames spent turning round count too.
    if (++frames > framesGoal) StopWalking();
}

// Without a camera there is no edge, so each place passes. A point behind the camera fails
// whatever its x and y.
bool Robot::OnSafeScreen(const engine::Vector3& position) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return true;
    const engine::Vector3 s = camera->WorldToScreenPoint(position);
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    return s.z > 0 && s.x >= SafeLeft * w && s.x <= SafeRight * w && s.y >= SafeBottom * h && s.y <= SafeTop * h;
}

// Squared pixel distance from a point halfway across and 55% up, enough for comparing. On a 1000
// by 1000 screen, (600, 550) gives 10000. Behind the camera it is infinite, so a step back into
// view counts as nearer.
float Robot::FromMiddle(const engine::Vector3& position) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return 0;
    const engine::Vector3 s = camera->WorldToScreenPoint(position);
    const float dx = s.x - 0.5f * static_cast<float>(engine::Screen::width);
    const float dy = s.y - 0.55f * static_cast<float>(engine::Screen::height);
    return s.z > 0 ? dx * dx + dy * dy : INFINITY;
}

void Robot::StartWalking() {
    isWaitingToMove = false;
    if (interactable) {
        interactable->SetBusy(true);
        // Kinematic during the walk, because Update sets the position itself.
        if (interactable->Rigidbody) interactable->Rigidbody->SetIsKinematic(true);
    }
    if (SceneSound* sounds = SceneSound::instance())
        robotClip = OwnedLoop::Play(gameObject(), sounds->OnRobotEnabled.get(), robotClip);
    frames = 0;
    // Walks alternate their turning direction, starting with the positive one.
    angle = (walks++ % 2 == 0 ? 1.0f : -1.0f) * TurnDegreesPerSecond / 2;
    if (Animator) {
        Animator->SetBool("AnimateRobot", true);
        Animator->Play("Walk"); // its start event calls MoveRobot
    } else {
        MoveRobot();
    }
}

void Robot::MoveRobot() {
    // An animation event arriving outside a walk, or while the robot still waits to land, is
    // ignored.
    if (isBusy && !isWaitingToMove) moveRobot = true;
}

void Robot::StopWalking() {
    moveRobot = false;
    if (Animator) {
        Animator->SetBool("AnimateRobot", false);
        Animator->Play("WalkEnd"); // its end event calls OnWalkAnimationEnded
    } else {
        OnWalkAnimationEnded();
    }
}

void Robot::OnWalkAnimationEnded() {
    // Lets the end be handled once, and not while the robot is still moving.
    if (!isBusy || moveRobot) return;
    if (robotClip) robotClip->loop = false; // the whirr runs down with its clip
    isBusy = false;
    if (interactable) {
        interactable->SetBusy(false);
        if (interactable->Rigidbody) interactable->Rigidbody->SetIsKinematic(false);
    }
}
