/*
 * Lets three frogs take turns at being squashed by taps. A click passes through OnPointerClick to
 * Tap, which picks the frog from a running count and sets isBusy; the spring tween clears it on
 * completion, so taps in between do nothing.
 */
#include "game/props/Frogs.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/PointerEventData.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "game/props/TapBurst.h"
#include "game/ui/UiSound.h"

void Frogs::Fields(engine::FieldTable<Frogs>& t) {
    t.Field("FrogsView", &Frogs::FrogsView);
    t.State("isBusy", &Frogs::isBusy);
    t.State("numTap", &Frogs::numTap);
    t.Check("FrogsView", &Frogs::CheckFrogs);
}

// Taps index the frogs in turns of three: fewer would index past the list.
std::string Frogs::CheckFrogs() const {
    if (FrogsView.size() < FrogCount)
        return "needs " + std::to_string(FrogCount) + " frogs, has " + std::to_string(FrogsView.size());
    for (std::size_t i = 0; i < FrogCount; ++i)
        if (!FrogsView[i]) return "frog " + std::to_string(i) + " is empty";
    return {};
}

// The completion callback writes to this object, so the tween has to end with it.
void Frogs::OnDestroy() { frogTweener.Kill(); }

void Frogs::OnPointerClick(engine::PointerEventData& eventData) {
    // Tested here as well as in Tap, so that an ignored click shows no burst either.
    if (isBusy) return;
    props::TapBurstAt(eventData.position);
    Tap();
}

bool Frogs::Tap() {
    if (isBusy) return false;
    game::PlaySceneSfx(&SceneSound::FrogRibbit);
    // Counts 0, 1, 2, 3 give frogs 0, 1, 2, 0. The count goes up before the frog is looked up, so
    // an empty entry costs one tap and does not block the turn.
    const std::size_t index = static_cast<std::size_t>(numTap) % FrogCount;
    ++numTap;
    engine::Transform* frog = index < FrogsView.size() ? FrogsView[index].get() : nullptr;
    if (!frog) {
        engine::Debug::LogWarning("[Frogs] " + gameObject()->name() + " has no frog " + std::to_string(index));
        return true;
    }
    isBusy = true;
    frog->SetLocalScale({1.5f, 0.5f, 1.5f});
    frogTweener = engine::Tweens::DOScale(frog, engine::Vector3(1, 1, 1), 0.7f)
                      .SetEase(engine::Ease::OutElastic)
                      .OnComplete([this] { isBusy = false; });
    return true;
}
