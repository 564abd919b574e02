/*
 * Keeps the held balloons as a stack: the slots below actualBalloons are in use and the highest of
 * them is the top. Start fills the stack from the group's children, ReleaseInteractableCluster
 * takes from the top, and ShowNextBalloon reveals the new top after a delay. A popped balloon
 * comes back through CollectInteractableCluster, after which BalloonInteractable moves it to the
 * front of the group and calls SetBalloonsArray. The list has to follow the order of the children
 * for that rebuild to give the same stack.
 */
#include "game/props/BalloonReceiver.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"
#include "game/props/BalloonInteractable.h"
#include "game/props/PropTouch.h"
#include "game/ui/UiSound.h"

void BalloonReceiver::Fields(engine::FieldTable<BalloonReceiver>& t) {
    t.Field("BalloonGroup", &BalloonReceiver::BalloonGroup);
    t.State("balloons", &BalloonReceiver::balloons);
    t.State("actualBalloons", &BalloonReceiver::actualBalloons);
    t.State("maxBalloons", &BalloonReceiver::maxBalloons);
    t.Method("ShowNextBalloon", &BalloonReceiver::ShowNextBalloon);
    t.Check("BalloonGroup", &BalloonReceiver::CheckGroup);
}

// The dispenser starts full: the one shown on top is the last of seven.
std::string BalloonReceiver::CheckGroup() const {
    // A returned text is the complaint, and an empty one means the group is in order.
    if (!BalloonGroup) return "a balloon dispenser needs its balloon group";
    if (BalloonGroup->childCount() != maxBalloons)
        return "holds " + std::to_string(BalloonGroup->childCount()) + " balloons, not " + std::to_string(maxBalloons);
    for (engine::Transform* child : BalloonGroup->children())
        if (!child->gameObject()->GetComponent<BalloonInteractable>())
            return "the balloon '" + child->gameObject()->name() + "' has no BalloonInteractable";
    return "";
}

BalloonInteractable* BalloonReceiver::Top() const {
    // Also covers a count that runs past the list, so callers need to test only for null.
    if (actualBalloons <= 0 || actualBalloons > static_cast<int>(balloons.size())) return nullptr;
    // The count is one more than the top index: seven balloons held means slot 6.
    return balloons[static_cast<std::size_t>(actualBalloons - 1)].get();
}

void BalloonReceiver::Start() {
    balloons.assign(static_cast<std::size_t>(maxBalloons), {});
    actualBalloons = 0;
    if (BalloonGroup) {
        // Works on a copy, because collecting calls SetParent on each child while the loop is
        // still running.
        std::vector<engine::Transform*> children = BalloonGroup->children();
        for (engine::Transform* child : children)
            if (auto* balloon = child->gameObject()->GetComponent<BalloonInteractable>())
                CollectInteractableCluster(balloon);
    }
    // Collecting has hidden every balloon, so the top one is shown again here.
    if (BalloonInteractable* top = Top()) top->ShowView(true);
}

void BalloonReceiver::OnDestroy() {
    // Ends the tweens running on a balloon's view when the dispenser goes.
    grow.Kill();
    turn.Kill();
}

bool BalloonReceiver::CollectInteractableCluster(BalloonInteractable* balloon) {
    if (!balloon || actualBalloons >= maxBalloons || !BalloonGroup) return false;
    // Makes room in case a balloon arrives before Start has sized the list.
    if (static_cast<int>(balloons.size()) < maxBalloons) balloons.resize(static_cast<std::size_t>(maxBalloons));
    balloons[static_cast<std::size_t>(actualBalloons)] = balloon;
    ++actualBalloons;
    balloon->CollectInCluster(BalloonGroup.get(), {0, 0, 0});
    return true;
}

void BalloonReceiver::ReleaseInteractableCluster(engine::PointerEventData& eventData) {
    BalloonInteractable* balloon = Top();
    if (!balloon) return;
    // The slot is emptied and the count lowered before the balloon is let go, so Top already gives
    // the next one.
    balloons[static_cast<std::size_t>(actualBalloons - 1)] = nullptr;
    --actualBalloons;
    balloon->ReleaseFromCluster(eventData);
    // A new pull restarts the wait, so only one showing is pending at a time.
    CancelInvoke("ShowNextBalloon");
    Invoke("ShowNextBalloon", NextBalloonSeconds);
}

void BalloonReceiver::ShowNextBalloon() {
    BalloonInteractable* top = Top();
    // Nothing is left to show once the last balloon is out, so there is no smoke or sound either.
    if (!top) return;
    game::PlaySceneSfx(&SceneSound::OnSmoke);
    props::SmokeBurstAt(transform(), {10, 120});
    top->ShowView(true);
    engine::Transform* view = top->ViewTransform();
    if (!view) return;
    // The old tweens may still be running, on this view or an earlier one; the handles are about
    // to be overwritten, which would leave no way to stop them.
    grow.Kill();
    turn.Kill();
    // Starts slightly small and turned away, then springs to full size while swinging from 120 to
    // 30 degrees.
    view->SetLocalScale({0.8f, 0.8f, 0.8f});
    view->SetLocalEulerAngles({0, 120, 0});
    grow = engine::Tweens::DOScale(view, engine::Vector3(1, 1, 1), 1).SetEase(engine::Ease::OutElastic);
    turn = engine::Tweens::DOLocalRotate(view, {0, 30, 0}, 1).SetEase(engine::Ease::OutBack);
}

void BalloonReceiver::SetBalloonsArray() {
    // Starts from an empty list, so balloons that have left the group drop out and no stale entry
    // stays above the count.
    balloons.assign(static_cast<std::size_t>(maxBalloons), {});
    actualBalloons = 0;
    if (!BalloonGroup) return;
    for (engine::Transform* child : BalloonGroup->children()) {
        if (actualBalloons >= maxBalloons) break;
        // The count moves on only for children that have the component, so the used slots have no
        // gaps.
        if (auto* balloon = child->gameObject()->GetComponent<BalloonInteractable>())
            balloons[static_cast<std::size_t>(actualBalloons++)] = balloon;
    }
}
