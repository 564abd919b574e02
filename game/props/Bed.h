#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/tween/TweenHandle.h"
#include "game/characters/ICaptureCharacterEvents.h"
#include "game/interaction/Interactable.h"

class Interactable;
class Pillow;

/// The bed, on its capture point: a character dropped in lies down with the
/// plushes it holds beside it; the blanket is pulled up with a finger until
/// it falls asleep; a tap rocks the bed, the headboard's decoration changes
/// on a tap, and a pillow dropped in sets the bedspread of its design.
class Bed : public engine::Component, public ICaptureCharacterEvents {
public:
    static void Fields(engine::FieldTable<Bed>& t);

    static constexpr float balanceAngle = 10.0f;
    static constexpr float balanceTime = 1.0f;

    engine::Ref<Pillow> StartingPillow;
    engine::Ref<engine::Transform> BedView;             ///< rocks; parents the pillow and the plushes
    engine::Ref<engine::Transform> BedSpreadGroup;      ///< one child per bedspread design
    engine::Ref<engine::Transform> BedDecorationsGroup; ///< one child per decoration
    std::int32_t ActualDecoration = 0;
    engine::Ref<engine::GameObject> SleepingZZZ;

    void Start() override;
    void OnDestroy() override;

    void OnCharacterCaptured(Interactable* interactable) override;
    void OnCharacterReleased(Interactable* interactable) override;
    void OnTouchDetectorTap(Interactable* interactable) override;
    bool OnOtherInteractableCaptured(Interactable* interactable) override;
    void OnDragWithoutCapturedCharacter(Interactable*) override {}

    void OnBedSpreadTouchBegin(const engine::PointerEventData& eventData);
    void OnBedSpreadTouch(const engine::PointerEventData& eventData);
    void OnBedSpreadTouchEnd(const engine::PointerEventData& eventData);
    void OnBedSpreadTap();
    void OnBedDecorationTap();
    void OnPlushReleased(const std::string& side);
    void EnablePlushTouches();

    float BlanketHeight() const { return bedSpreadsScaleInZ; }
    bool IsAsleep() const { return SleepingZZZ && SleepingZZZ->activeSelf(); }
    bool IsBalancing() const { return isBalancing; }
    Interactable* CharacterInBed() const { return characterInBed.get(); }
    Interactable* PlushOn(const std::string& side) const;
    int ActualBedSpread() const { return actualBedSpread; }

private:
    void ShowBedSpread(bool burst);
    void ShowDecoration(bool burst);
    void Rock();
    void Throw(Interactable* interactable) const;
    /// Lays it on the left place if free, else the right; false with both taken.
    bool LayPlush(Interactable* plush);
    float FingerWorldY(const engine::PointerEventData& eventData) const;
    std::string CheckDesigns() const;

    engine::Ref<engine::Transform> bedSpread;
    engine::Ref<Interactable> characterInBed;
    engine::Ref<Interactable> pillowInBed;
    engine::Ref<Interactable> plushInBedLeftHand, plushInBedRightHand;
    float bedSpreadsScaleInZ = 1.0f;
    bool isBalancing = false;
    std::int32_t actualBedSpread = 0;
    float touchDelta = 0.0f;
    float touchDepth = 0.0f;
    engine::TweenHandle rockTweener, decorationTweener;
};
