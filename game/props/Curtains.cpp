/*
 * Lets the two curtains be dragged open or closed and derives the room's light from how far they
 * cover the window. Each drag goes through Pull, which changes one curtain's horizontal scale and
 * then calls SetRoomLight. The scales themselves are the state: RoomLight reads them back, and the
 * lamp, sunbeam and glow all follow from its result.
 */
#include "game/props/Curtains.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/render/Renderer.h"
#include "game/rooms/SceneController.h"

void Curtains::Fields(engine::FieldTable<Curtains>& t) {
    t.Field("LeftCurtainView", &Curtains::LeftCurtainView);
    t.Field("RightCurtainView", &Curtains::RightCurtainView);
    t.Field("LightBehindCurtains", &Curtains::LightBehindCurtains);
    t.Field("Glow", &Curtains::Glow);
    t.Field("Sunbeam", &Curtains::Sunbeam);
}

void Curtains::Start() {
    if (Glow)
        if (auto* r = Glow->GetComponentInChildren<engine::Renderer>()) {
            glowMaterial = r->sharedMaterial();
            // Tinting the white default would tint every plain renderer.
            if (glowMaterial == &engine::Material::Default()) glowMaterial = r->material();
        }
    for (engine::Transform* c : {LeftCurtainView.get(), RightCurtainView.get()})
        if (c) c->SetLocalScale(openCurtainScale);
}

void Curtains::Pull(engine::Transform* curtain, float amount) {
    if (!curtain) return;
    engine::Vector3 s = curtain->localScale();
    // Keeps the width between fully open and 1, fully closed; the open scale must not exceed 1 for
    // the clamp to be valid.
    s.x = std::clamp(s.x + amount, openCurtainScale.x, 1.0f);
    curtain->SetLocalScale(s);
    SetRoomLight();
}

// Towards the middle of the window closes either one: right for the left
// curtain, left for the right.
void Curtains::OnLeftCurtainTouchDown(float touchDelta) { Pull(LeftCurtainView.get(), 0.5f * touchDelta); }
// Half the drag becomes width: a delta of -0.2 widens this curtain by 0.1, while the left one
// needs +0.2 for the same.
void Curtains::OnRightCurtainTouchDown(float touchDelta) { Pull(RightCurtainView.get(), -0.5f * touchDelta); }

float Curtains::RoomLight() const {
    // A missing curtain counts as fully open and takes no light away.
    const float l = LeftCurtainView ? LeftCurtainView->localScale().x : openCurtainScale.x;
    const float r = RightCurtainView ? RightCurtainView->localScale().x : openCurtainScale.x;
    // Each curtain dims the room by a quarter of the width it gained, so one widened by 0.4 costs
    // 0.1.
    return maxLightIntensity - (l - openCurtainScale.x) * 0.25f - (r - openCurtainScale.x) * 0.25f;
}

void Curtains::SetRoomLight() {
    const float light = RoomLight();
    if (SceneController* scene = SceneController::instance()) scene->SetActualRoomLight(light);
    // Brighter as the room darkens: a light of 1 gives 0, and 0.6 gives 0.96.
    if (LightBehindCurtains) LightBehindCurtains->intensity = (2 - 2 * light) * 1.2f;
    if (Sunbeam) {
        // Fades with the room light: zero at minLightIntensity and 0.098 when the light is 0.4
        // above it.
        const float alpha = (light - minLightIntensity) * 0.098f / 0.4f;
        Sunbeam->startColor.min.a = alpha;
        Sunbeam->startColor.max.a = alpha;
    }
    if (glowMaterial) {
        engine::Color tint = glowMaterial->GetColor("_TintColor");
        // Works the other way round from the sunbeam: zero with both curtains open, and stronger
        // as they close. The colour is read first so that only its alpha changes.
        tint.a = (maxLightIntensity - light) * 1.2f;
        glowMaterial->SetColor("_TintColor", tint);
    }
}
