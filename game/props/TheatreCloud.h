#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/tween/TweenHandle.h"

/// A cloud of the theatre's backdrop: a tap makes it wobble and settle.
class TheatreCloud : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<TheatreCloud>& t);

    engine::Ref<engine::AudioClip> OnTapSound;

    bool IsAnimating() const { return isAnimating; }
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    bool isAnimating = false;
    engine::SequenceHandle wobble;
};
