/*
 * Hands out a fixed list of balls one at a time, in a circle. Start gathers the balls and calls
 * Die on each; a tap then sends the previous ball away through Vanish, squashes the machine and
 * respawns the next ball with a push. While the squash runs isBusy drops further taps, and
 * ballNumber holds whose turn is next.
 */
#include "game/props/Gachapon.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/PointerEventData.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableStorable.h"
#include "game/interaction/InteractableWearable.h"
#include "game/props/PropTouch.h"
#include "game/ui/UiSound.h"

void Gachapon::Fields(engine::FieldTable<Gachapon>& t) {
    t.Field("TouchDetector", &Gachapon::TouchDetector);
    t.Field("GachaponView", &Gachapon::GachaponView);
    t.Field("GachaponBallsGroup", &Gachapon::GachaponBallsGroup);
    t.State("ballForce", &Gachapon::ballForce);
    t.State("isBusy", &Gachapon::isBusy);
    t.State("ballNumber", &Gachapon::ballNumber);
    t.State("releasedBall", &Gachapon::releasedBall);
    t.Check("GachaponBallsGroup", &Gachapon::CheckBalls);
}

// Names the first child without an Interactable, which Start would otherwise leave out of the list
// without a word.
std::string Gachapon::CheckBalls() const {
    if (!GachaponBallsGroup) return "";
    for (engine::Transform* child : GachaponBallsGroup->children())
        if (!child->gameObject()->GetComponent<::Interactable>())
            return "the ball '" + child->gameObject()->name() + "' has no Interactable";
    return "";
}

::Interactable* Gachapon::Ball(int index) const {
    if (index < 0 || index >= BallCount()) return nullptr;
    return balls[static_cast<std::size_t>(index)].get();
}

void Gachapon::Start() {
    balls.clear();
    if (GachaponBallsGroup)
        for (engine::Transform* child : GachaponBallsGroup->children())
            if (auto* ball = child->gameObject()->GetComponent<::Interactable>()) balls.emplace_back(ball);
    for (auto& ball : balls) ball->Die();
}

// The squash's completion callback captures this, so the tween must not outlive the machine.
void Gachapon::OnDestroy() { squash.Kill(); }

void Gachapon::Vanish(::Interactable* ball) {
    if (InteractableWearable* wearable = ball->InteractableWearable(); wearable && wearable->IsWeared())
        wearable->ReleaseFromWearing(false);
    if (InteractableStorable* storable = ball->InteractableStorable(); storable && storable->IsStored())
        storable->ReleaseFromStoring();
    game::PlaySceneSfx(&SceneSound::OnSmoke);
    props::SmokeBurstAt(ball->transform(), {0, 0});
    ball->Die();
}

void Gachapon::OnTap(engine::PointerEventData& eventData) {
    if (isBusy) return;
    isBusy = true;
    game::PlaySceneSfx(&SceneSound::GenericButton);
    props::TapBurstAt(eventData.position);
    if (releasedBall && releasedBall->gameObject()->activeSelf()) Vanish(releasedBall.get());
    releasedBall = nullptr;
    if (GachaponView) {
        GachaponView->SetLocalScale({1.2f, 0.8f, 1.2f});
        squash = engine::Tweens::DOScale(GachaponView.get(), engine::Vector3(1, 1, 1), 0.7f)
                     .SetEase(engine::Ease::OutElastic)
                     .OnComplete([this] { isBusy = false; });
    } else {
        // With no view there is no tween to clear the flag, so it is cleared here; otherwise the
        // first tap would block all later ones.
        isBusy = false;
    }
    if (ballNumber >= BallCount()) ballNumber = 0;
    ::Interactable* ball = Ball(ballNumber);
    // An empty list ends here, before the modulo below could divide by zero.
    if (!ball) return;
    ball->RespawnImmediately();
    releasedBall = ball;
    if (ball->Rigidbody) ball->Rigidbody->AddForce(ballForce);
    // With three balls the turns run 0, 1, 2, then (2 + 1) % 3 = 0 again.
    ballNumber = (ballNumber + 1) % BallCount();
}
