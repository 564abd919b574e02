#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "game/interaction/IDragAndDropEvents.h"

class Interactable;

/// A flower bed, on the receivers' layer with a trigger above its soil. A
/// watering can held over it pours; after a second of water every spot of
/// the bed bursts into a flower that dances for about 11 s, the next kind
/// of flower each time, counted across all the beds of the house.
class WateringPlant : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<WateringPlant>& t);

    static constexpr std::int32_t FlowerKinds = 7; ///< flowers each spot holds, one per kind
    static constexpr float WaterSeconds = 1;       ///< a can held this long starts a dance
    static constexpr int DanceTurns = 18;          ///< twists back and forth of a dance

    /// The bed's spots; each holds a flower of every kind as its children.
    std::vector<engine::Ref<engine::Transform>> FlowerGroup;

    /// The kind the next spot to flower shows; shared by every bed.
    static std::int32_t NumFlower() { return numFlower; }
    static void ResetFlowerCountForTests() { numFlower = 0; }

    bool IsDancing() const { return isDancing; }

    void Start() override;
    /// A can remembered as watering but no longer held was let go of over a
    /// receiver in front of this one, which then took it without a word to
    /// this bed: the watering ends here as if it had left.
    void Update() override;
    void OnDestroy() override;

    void OnDraggingOver(::Interactable* interactable) override;
    void OnDragExit(::Interactable* interactable) override;
    bool OnDragEndedOverThis(::Interactable*) override { return false; }

    /// Flowers every spot and makes them dance; nothing while they dance.
    void ShowFlowerDance();

private:
    std::string CheckFlowers() const;
    void StopWatering();
    void EndDance();
    void HideFlowers();

    static inline std::int32_t numFlower = 0;
    bool isDancing = false;
    engine::Ref<::Interactable> wateringCan; ///< the can over the bed, while it is there
    std::vector<engine::TweenHandle> flowerTweeners;
};
