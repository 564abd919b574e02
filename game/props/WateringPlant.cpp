/*
 * Starts a flower dance once a watering can has been held over the bed for WaterSeconds.
 * OnDraggingOver remembers the can and schedules ShowFlowerDance; if the can leaves or its drag
 * ends first, StopWatering cancels that. Once begun, the dance no longer depends on the can: it
 * runs through EndDance to HideFlowers, which resets the flowers and clears isDancing so that
 * another may start.
 */
#include "game/props/WateringPlant.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/props/IWateringEvents.h"
#include "game/ui/UiSound.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

namespace {
// Hidden flowers wait at this scale, so a dance begins by growing them from 0.8 to 1.
constexpr Vector3 RestScale{0.8f, 0.8f, 0.8f};

// Null for a missing interactable or any other type, so callers use it both as a filter and to
// reach the can.
IWateringEvents* CanOf(::Interactable* interactable) {
    if (!interactable || interactable->InteractableType != InteractableType::WATERING_CAN) return nullptr;
    return interactable->gameObject()->GetComponent<IWateringEvents>();
}

template <typename Each>
void ForEachFlower(const std::vector<engine::Ref<engine::Transform>>& beds, Each each) {
    for (const auto& bed : beds)
        if (bed)
            for (engine::Transform* flower : bed->children()) each(flower);
}
} // namespace

void WateringPlant::Fields(engine::FieldTable<WateringPlant>& t) {
    t.Field("FlowerGroup", &WateringPlant::FlowerGroup);
    t.State("isDancing", &WateringPlant::isDancing);
    t.State("wateringCan", &WateringPlant::wateringCan);
    // Invoke, IsInvoking and CancelInvoke find these two by name, so the strings here and there
    // must stay the same.
    t.Method("ShowFlowerDance", &WateringPlant::ShowFlowerDance);
    t.Method("HideFlowers", &WateringPlant::HideFlowers);
    t.Check("FlowerGroup", &WateringPlant::CheckFlowers);
}

// A dance indexes every spot by the shared kind counter, up to the last kind.
std::string WateringPlant::CheckFlowers() const {
    for (std::size_t i = 0; i < FlowerGroup.size(); ++i) {
        if (!FlowerGroup[i]) return "spot " + std::to_string(i) + " is empty";
        const std::size_t flowers = FlowerGroup[i]->children().size();
        // The counter runs from 0 to 6, so a spot with six flowers would have none at index 6.
        if (flowers < static_cast<std::size_t>(FlowerKinds))
            return "spot " + std::to_string(i) + " (" + FlowerGroup[i]->gameObject()->name() + ") holds " +
                   std::to_string(flowers) + " flowers, needs " + std::to_string(FlowerKinds);
    }
    return {};
}

void WateringPlant::Start() { HideFlowers(); }

void WateringPlant::OnDestroy() {
    for (auto& h : flowerTweeners) h.Kill();
}

void WateringPlant::Update() {
    if (!wateringCan) return;
    const InteractableDragAndDrop* drag = wateringCan->DragAndDrop();
    if (!drag || !drag->IsDragging) StopWatering();
}

void WateringPlant::OnDraggingOver(::Interactable* interactable) {
    IWateringEvents* can = CanOf(interactable);
    if (!can) return;
    // Sent on every call, before the check below, so a can that ignored it while pouring or
    // righting itself gets another chance.
    can->ShowWateringTransition();
    // Once per visit: a can held on and on still starts only one dance.
    if (wateringCan.get() == interactable) return;
    wateringCan = interactable;
    Invoke("ShowFlowerDance", WaterSeconds);
}

void WateringPlant::OnDragExit(::Interactable* interactable) {
    if (!CanOf(interactable)) return;
    // A can this bed does not remember is still told to stop, but the remembered one and its
    // pending dance are left alone.
    if (wateringCan.get() == interactable) StopWatering();
    else if (IWateringEvents* can = CanOf(interactable)) can->EndWateringTransition();
}

void WateringPlant::StopWatering() {
    // The can must be told before the reference is cleared, as it is reached through it.
    if (IWateringEvents* can = CanOf(wateringCan.get())) can->EndWateringTransition();
    wateringCan = nullptr;
    CancelInvoke("ShowFlowerDance");
}

void WateringPlant::ShowFlowerDance() {
    if (isDancing) return;
    game::PlaySceneSfx(&SceneSound::OnSuccess);
    isDancing = true;
    for (auto& h : flowerTweeners) h.Kill();
    flowerTweeners.clear();
    // All kinds are hidden first, so that each spot ends up showing just the one picked below.
    ForEachFlower(FlowerGroup, [](engine::Transform* flower) { flower->gameObject()->SetActive(false); });
    bool dancing = false;
    for (const auto& bed : FlowerGroup) {
        const std::int32_t index = numFlower;
        // The counter moves on even when a spot is skipped. From 5, three spots get kinds 5, 6 and
        // 0, and the next dance starts with 1.
        numFlower = (numFlower + 1) % FlowerKinds;
        if (!bed) continue;
        const auto& flowers = bed->children();
        if (static_cast<std::size_t>(index) >= flowers.size()) {
            engine::Debug::LogWarning("[WateringPlant] " + bed->gameObject()->name() + " has no flower " +
                                      std::to_string(index));
            continue;
        }
        engine::Transform* flower = flowers[static_cast<std::size_t>(index)];
        flower->gameObject()->SetActive(true);
        flowerTweeners.push_back(Tweens::DOScale(flower, Vector3(1, 1, 1), 0.7f).SetEase(Ease::OutElastic));
        // 18 turns of 0.6 s after a 0.3 s delay make 11.1 s; the even number of turns brings the
        // flower back to its starting angle.
        flowerTweeners.push_back(Tweens::DOLocalRotate(flower, {0, 45, 0}, 0.6f)
                                     .SetEase(Ease::InOutQuad)
                                     .SetLoops(DanceTurns, engine::LoopType::Yoyo)
                                     .SetDelay(0.3f)
                                     .OnComplete([this] { EndDance(); }));
        dancing = true;
    }
    if (!dancing) isDancing = false; // nothing to show: the next watering may try again
}

void WateringPlant::EndDance() {
    if (IsInvoking("HideFlowers")) return; // every spot ends its dance at once: the first one ends them all
    ForEachFlower(FlowerGroup, [this](engine::Transform* flower) {
        if (flower->gameObject()->activeSelf())
            flowerTweeners.push_back(Tweens::DOScale(flower, Vector3::zero(), 0.3f).SetEase(Ease::InBack));
    });
    // The same 0.3 s as the shrinking above, so the flowers are switched off when they have
    // reached zero.
    Invoke("HideFlowers", 0.3f);
}

void WateringPlant::HideFlowers() {
    ForEachFlower(FlowerGroup, [](engine::Transform* flower) {
        // Tweens still running on a flower would write over the resting pose set next.
        engine::Tweens::Kill(flower);
        flower->SetLocalScale(RestScale);
        flower->SetLocalEulerAngles({0, 0, 0});
        flower->gameObject()->SetActive(false);
    });
    isDancing = false;
}
