/*
 * Shows one child group of FruitsGroup at a time and moves to the next as fruits are used up.
 * Start picks a random group, ShowFruitGroup makes it pop out, and OnDisposedFruit counts the
 * losses and turns the page. actualFruitGroup is the index that ties these together, and it
 * follows the order of the children. ShowLeaves stands apart from that cycle and is called by a
 * BackyardFruit when it is first dragged off the tree.
 */
#include "game/props/Backyard_Tree.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "engine/time/Random.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/props/BackyardFruit.h"
#include "game/ui/UiSound.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

void Backyard_Tree::Fields(engine::FieldTable<Backyard_Tree>& t) {
    t.Field("FruitsGroup", &Backyard_Tree::FruitsGroup);
    t.Field("FallingLeaves", &Backyard_Tree::FallingLeaves);
    t.Field("Folliage", &Backyard_Tree::Folliage);
    t.State("fruitsDisposed", &Backyard_Tree::fruitsDisposed);
    t.State("actualFruitGroup", &Backyard_Tree::actualFruitGroup);
    t.Check("FruitsGroup", &Backyard_Tree::CheckGroups);
}

// The tree grows its kinds in turn: a tree with no kind, or a kind with no
// fruit, would leave the child nothing to pick for ever.
std::string Backyard_Tree::CheckGroups() const {
    // An empty string means no complaint; a tree without FruitsGroup passes too, since the methods
    // below cope with a null group.
    if (!FruitsGroup) return {};
    const auto& groups = FruitsGroup->children();
    if (groups.empty()) return "holds no group of fruit";
    for (const engine::Transform* group : groups)
        if (group->children().empty()) return "group " + group->gameObject()->name() + " holds no fruit";
    return {};
}

std::int32_t Backyard_Tree::GroupCount() const {
    return FruitsGroup ? static_cast<std::int32_t>(FruitsGroup->children().size()) : 0;
}

void Backyard_Tree::Start() {
    const std::int32_t groups = GroupCount();
    // With no groups the index stays 0, which ShowFruitGroup then finds out of range and reports.
    actualFruitGroup = groups > 0 ? engine::Random::Range(0, groups) : 0;
    ShowFruitGroup();
    if (FallingLeaves) FallingLeaves->SetActive(false);
}

void Backyard_Tree::OnDestroy() {
    // Both tweens turn the crown, so they are ended here and do not outlive the tree.
    shakeTweener.Kill();
    turnTweener.Kill();
}

void Backyard_Tree::ShowFruitGroup() {
    if (!FruitsGroup) return;
    const auto& groups = FruitsGroup->children();
    for (std::size_t i = 0; i < groups.size(); ++i)
        groups[i]->gameObject()->SetActive(static_cast<std::int32_t>(i) == actualFruitGroup);
    // Checked after the loop above, so a bad index leaves every group hidden, and before the index
    // is used to reach into the list.
    if (actualFruitGroup < 0 || actualFruitGroup >= GroupCount()) {
        engine::Debug::LogWarning("[Backyard_Tree] no fruit group " + std::to_string(actualFruitGroup));
        return;
    }
    for (engine::Transform* fruit : groups[static_cast<std::size_t>(actualFruitGroup)]->children()) {
        // Marks the fruit as unpicked again, so that its next drag rustles the leaves.
        if (auto* backyard = fruit->gameObject()->GetComponent<BackyardFruit>()) backyard->IsOnTree = true;
        const auto* interactable = fruit->gameObject()->GetComponent<Interactable>();
        // The pop is played on the Interactable's view where there is one, and otherwise on the
        // fruit itself.
        engine::Transform* view = interactable && interactable->View ? interactable->View->transform() : fruit;
        engine::GameObject* shown = view->gameObject();
        // Ends a pop left from an earlier showing before the scale is reset, or it would go on
        // writing to the same transform.
        Tweens::Kill(view);
        // Hidden until its own random delay of up to half a second is over; OnStart shows it then,
        // so the squashed starting scale is not seen waiting on the branch.
        shown->SetActive(false);
        view->SetLocalScale({0.4f, 0.8f, 0.4f});
        Tweens::DOScale(view, Vector3(1, 1, 1), 0.5f)
            .SetEase(Ease::OutElastic)
            .SetDelay(engine::Random::Range(0.0f, 0.5f))
            .OnStart([shown] { shown->SetActive(true); });
    }
}

void Backyard_Tree::ShowLeaves() {
    game::PlaySceneSfx(&SceneSound::OnTreeTremble);
    if (FallingLeaves) {
        // Switching off first matters when the leaves are already active: switching on alone would
        // change nothing.
        FallingLeaves->SetActive(false);
        FallingLeaves->SetActive(true);
    }
    if (!Folliage) return;
    engine::Transform* crown = Folliage.get();
    // A second fruit may be picked while the crown still moves, so the old shake and turn end
    // before new ones start.
    shakeTweener.Kill();
    turnTweener.Kill();
    shakeTweener = Tweens::DOShakeRotation(crown, 0.5f, 10, 8, 90, true);
    const Vector3 lean(engine::Random::Range(-10.0f, 10.0f), engine::Random::Range(-10.0f, 10.0f),
                       engine::Random::Range(-10.0f, 10.0f));
    // Leans the crown a random way, up to 10 degrees on each axis, then springs it back to zero
    // rotation, so repeated rustles do not add up.
    turnTweener = Tweens::Sequence()
                      .Append(Tweens::DOLocalRotate(crown, lean, 0.1f))
                      .Append(Tweens::DOLocalRotate(crown, {0, 0, 0}, 0.7f).SetEase(Ease::OutElastic))
                      .SetTarget(crown);
}

void Backyard_Tree::OnDisposedFruit() {
    // Counts up before comparing: with FruitsPerKind at 3, the first two calls return here and the
    // third goes on to change the kind.
    if (++fruitsDisposed < FruitsPerKind) return;
    fruitsDisposed = 0;
    const std::int32_t groups = GroupCount();
    if (groups == 0) return;
    if (actualFruitGroup >= 0 && actualFruitGroup < groups)
        for (engine::Transform* fruit : FruitsGroup->children()[static_cast<std::size_t>(actualFruitGroup)]->children())
            if (auto* interactable = fruit->gameObject()->GetComponent<Interactable>()) {
                // A fruit still held would go on being steered while its group is hidden.
                if (InteractableDragAndDrop* drag = interactable->DragAndDrop()) drag->EndDragQuietly();
                // Done while actualFruitGroup still names the old group; after the step below, the
                // wrong fruits would be sent back.
                interactable->Respawn();
            }
    // Wraps round to the first group: with four groups, index 3 gives (3 + 1) % 4 = 0.
    actualFruitGroup = (actualFruitGroup + 1) % groups;
    ShowFruitGroup();
}
