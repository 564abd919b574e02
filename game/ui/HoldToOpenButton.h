#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/PersistentCall.h"

/// A button for grown-ups: it acts only when one finger holds it still for
/// `holdSeconds`, while a ring fills around it. A shorter tap wiggles it and
/// shows the ring's hint; moving away or a second finger anywhere lets go.
/// A toddler's taps and swipes open nothing.
class HoldToOpenButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static void Fields(engine::FieldTable<HoldToOpenButton>& t);

    /// Seconds of the wiggle of a short tap.
    static constexpr float WiggleSeconds = 0.4f;

    float holdSeconds = 1.5f;                ///< held this long, it acts
    float stillPixels = 30.0f;               ///< the finger may drift this far (at 1080 px of screen height)
    float hintSeconds = 2.5f;                ///< the hint stays this long after a short tap
    engine::Ref<engine::ui::Image> ring;     ///< filled round as the hold goes on; hidden at rest
    engine::Ref<engine::GameObject> hint;    ///< "hold to open", shown after a short tap
    engine::Ref<engine::AudioClip> audioOnHeld; ///< when the hold is complete; empty is silent
    std::vector<engine::ui::PersistentCall> onHeld; ///< run when the hold is complete
    engine::Event<> held;                   ///< code listeners, raised with onHeld

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    bool isHolding() const { return holding; }
    float heldSeconds() const { return heldFor; }

private:
    void LetGo();
    void Wiggle();
    void ShowHint();
    void SetRing(float amount);

    bool holding = false;
    int fingerId = -1;
    engine::Vector2 pressPosition;
    float heldFor = 0.0f;
};
