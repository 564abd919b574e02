#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "game/characters/ICaptureCharacterEvents.h"

class Interactable;

/// The bathtub, on its capture point: a tap lets the water in from the tap,
/// a character dropped in bathes and gets its clean clothes once the tub is
/// full, bath toys dropped in float on the water; the water runs out when
/// the bather leaves. Anything else is thrown back out.
class Bathtub : public engine::Component, public ICaptureCharacterEvents, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Bathtub>& t);

    engine::Ref<engine::GameObject> WaterEffect;  ///< the running water, shown while filling
    engine::Ref<engine::Transform> BathtubWater;  ///< the water body
    engine::Ref<engine::Transform> WaterView;     ///< the surface; floating toys are its children
    std::vector<engine::Ref<Interactable>> BoyClothes;
    std::vector<engine::Ref<Interactable>> GirlClothes;
    engine::Ref<engine::GameObject> Tap;

    static constexpr float FillDelay = 0.5f;
    static constexpr float FillSeconds = 1.0f;

    bool IsBusy() const { return isBusy; }
    bool IsFull() const { return isBathtubFullOfWater; }
    Interactable* Bather() const;

    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// Starts letting the water in; false when it is already running or full.
    bool Fill();

    void OnCharacterCaptured(Interactable* interactable) override;
    void OnCharacterReleased(Interactable* interactable) override;
    void OnTouchDetectorTap(Interactable*) override {}
    bool OnOtherInteractableCaptured(Interactable* interactable) override;
    void OnDragWithoutCapturedCharacter(Interactable*) override {}
    void OnBathToyReleased() {}

private:
    std::string CheckBoyClothes() const;
    std::string CheckGirlClothes() const;
    void CheckClothes();
    void Empty();
    void KillWaterTweens();
    void SetFloatingToysTouchable(bool touchable);

    engine::Ref<Interactable> characterOnBathTub;
    bool isBusy = false;
    bool isBathtubFullOfWater = false;
    engine::Vector3 waterPositionWhenFull{0.05f, 0.8f, 0};
    engine::Vector3 waterPositionWhenEmpty{0.05f, 0.262f, 0};
    engine::Vector3 waterScaleWhenFull{1, 1, 1};
    engine::Vector3 waterScaleWhenEmpty{0.3f, 1, 0.3f};
    float waterColliderPosYWhenEmpty = 0;
    float waterColliderPosYWhenFull = 0.508f;
    engine::TweenHandle waterScaleTweener, waterMoveTweener, waterColliderTweener, tapTweener, startTweener;
    engine::Ref<engine::AudioSource> runningWaterSource;
};
