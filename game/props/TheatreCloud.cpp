/*
 * A click plays the cloud's sound and builds one sequence of rolls about z, run one after another.
 * The busy flag drops further clicks until the callback at the end of the sequence lowers it.
 */
#include "game/props/TheatreCloud.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/ui/UiSound.h"

void TheatreCloud::Fields(engine::FieldTable<TheatreCloud>& t) {
    t.Field("OnTapSound", &TheatreCloud::OnTapSound);
    t.State("isAnimating", &TheatreCloud::isAnimating);
}

void TheatreCloud::OnDestroy() { wobble.Kill(); }

void TheatreCloud::OnPointerClick(engine::PointerEventData&) {
    if (isAnimating) return;
    isAnimating = true;
    game::PlaySfx(OnTapSound.get());
    engine::Transform* t = transform();
    // The x and y angles are kept throughout; z is not, since every wobble ends at 0.
    const engine::Vector3 start = t->localEulerAngles();
    auto roll = [t, start](float z, float seconds, engine::Ease ease) {
        return engine::Tweens::DOLocalRotate(t, {start.x, start.y, z}, seconds).SetEase(ease);
    };
    // The whole wobble lasts 0.2 + 5 × 0.4 + 0.3 = 2.5 s.
    wobble = engine::Tweens::Sequence();
    wobble.SetTarget(t);
    wobble.Append(roll(15, 0.2f, engine::Ease::OutQuad));
    // Each swing smaller than the one before, 0.4 s apiece, until it rests level.
    for (float z : {-12.0f, 10.0f, -7.0f, 4.0f, -2.0f}) wobble.Append(roll(z, 0.4f, engine::Ease::InOutQuad));
    wobble.Append(roll(0, 0.3f, engine::Ease::InOutQuad));
    wobble.AppendCallback([this] { isAnimating = false; });
}
