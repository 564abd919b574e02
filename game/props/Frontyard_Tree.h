#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "game/interaction/IDragAndDropEvents.h"

class Interactable;

/// The big tree of the front yard. A tap shakes its leaves and a little
/// bird pops out and sings; a thing thrown into its crown vanishes in the
/// leaves, the tree shakes, and 0.3 s later throws it back out to the
/// right. It sits on the receivers' layer with a trigger round its crown.
class Frontyard_Tree : public engine::Component, public engine::IPointerClickHandler, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<Frontyard_Tree>& t);

    static constexpr float ThrowDelay = 0.3f; ///< seconds a caught thing stays in the leaves
    static constexpr float ThrowForce = 120;  ///< newtons on 1 kg for one physics step: the throw's push

    engine::Ref<engine::GameObject> TouchDetector; ///< the crown's touch area
    engine::Ref<engine::Transform> BirdView;
    engine::Ref<engine::Transform> BirdLeftWing;
    engine::Ref<engine::Transform> BirdRightWing;
    engine::Ref<engine::Transform> FolliageC; ///< the middle of the crown; caught things hide in it
    engine::Ref<engine::Transform> FolliageR;
    engine::Ref<engine::Transform> FolliageL;
    engine::Ref<engine::GameObject> FallingLeaves; ///< shown again to restart the leaves

    bool IsBusy() const { return isBusy; }
    ::Interactable* CapturedInteractable() const;

    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// Shakes the tree and shows the bird; false while the bird still sings.
    bool Tap();

    void OnDraggingOver(::Interactable*) override {}
    void OnDragExit(::Interactable*) override {}
    bool OnDragEndedOverThis(::Interactable* interactable) override;
    /// Throws the caught thing back out of the crown.
    void ThrowInteractable();

private:
    void Tremble();
    void ShowBird();
    void KillTweens();

    engine::Ref<::Interactable> capturedInteractable;
    bool isBusy = false;
    engine::Vector3 interactableHiddenPosition{1, 0, 0};
    engine::Vector3 birdExitScale{1.5f, 1.5f, 1.5f};
    engine::Vector3 birdStartPosition;
    engine::TweenHandle folliageCTweener, folliageRTweener, folliageLTweener;
    engine::TweenHandle birdTweener, birdMoveTweener, leftWingTweener, rightWingTweener;
};
