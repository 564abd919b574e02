/*
 * Shows one decoration of a list at a time and steps to the next on a click, going back to the
 * first after the last. DecorationNumber is the state behind it all: Show turns it into one active
 * object and springs that object into shape, at Start as well as after a click.
 */
#include "game/props/WallDecoration.h"

#include "engine/core/FieldCodec.h"
#include "engine/tween/Tweens.h"
#include "game/props/PropTouch.h"
#include "game/ui/UiSound.h"

void WallDecoration::Fields(engine::FieldTable<WallDecoration>& t) {
    t.Field("TouchDetector", &WallDecoration::TouchDetector);
    t.Field("Decorations", &WallDecoration::Decorations);
    t.Field("DecorationNumber", &WallDecoration::DecorationNumber);
    t.Check("DecorationNumber", &WallDecoration::CheckDecorations);
}

std::string WallDecoration::CheckDecorations() const {
    if (Decorations.empty()) return "a wall decoration needs its decorations";
    if (DecorationNumber < 0 || DecorationNumber >= static_cast<int>(Decorations.size()))
        return std::to_string(DecorationNumber) + " is not one of the " + std::to_string(Decorations.size()) +
               " decorations";
    return "";
}

void WallDecoration::Start() { Show(); }

void WallDecoration::OnDestroy() { spring.Kill(); }

void WallDecoration::OnPointerClick(engine::PointerEventData&) {
    if (Decorations.empty()) return;
    // With three decorations, 2 becomes (2 + 1) % 3 = 0; the empty check above keeps this from
    // dividing by zero.
    DecorationNumber = (DecorationNumber + 1) % static_cast<int>(Decorations.size());
    Show();
    if (DecorationNumber < static_cast<int>(Decorations.size()))
        props::TapBurstAt(Decorations[static_cast<std::size_t>(DecorationNumber)].get(), {0, -10});
    game::PlaySceneSfx(&SceneSound::OnTapSound);
}

void WallDecoration::Show() {
    // An index outside the list falls back to the first entry; an empty list is caught below,
    // before anything is indexed.
    if (DecorationNumber < 0 || DecorationNumber >= static_cast<int>(Decorations.size())) DecorationNumber = 0;
    for (std::size_t i = 0; i < Decorations.size(); ++i)
        if (Decorations[i]) Decorations[i]->gameObject()->SetActive(static_cast<int>(i) == DecorationNumber);
    engine::Transform* shown = Decorations.empty() ? nullptr : Decorations[static_cast<std::size_t>(DecorationNumber)].get();
    if (!shown) return;
    // On quick taps the last spring may still run, and with a single decoration two tweens would
    // pull at the same scale.
    spring.Kill();
    shown->SetLocalScale({0.7f, 1.3f, 0.7f});
    spring = engine::Tweens::DOScale(shown, engine::Vector3(1, 1, 1), 0.7f).SetEase(engine::Ease::OutElastic);
}
