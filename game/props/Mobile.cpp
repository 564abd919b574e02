/*
 * Turns the mobile and its night light on and off together through isActive, which Update reads to
 * keep the view rotating. A click that changes the state also sets isAnimating and schedules
 * EndAnimating to clear it 2 s later.
 */
#include "game/props/Mobile.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/Camera.h"
#include "game/props/EffectsController.h"
#include "game/rooms/SceneController.h"
#include "game/ui/UiSound.h"
#include "kit/SceneSound.h"

void Mobile::Fields(engine::FieldTable<Mobile>& t) {
    t.Field("TouchDetector", &Mobile::TouchDetector);
    t.Field("MobileView", &Mobile::MobileView);
    t.Field("LightProjector", &Mobile::LightProjector);
    t.State("isActive", &Mobile::isActive);
    t.State("isAnimating", &Mobile::isAnimating);
    // Invoke asks for this method by name, so the two strings must match.
    t.Method("EndAnimating", &Mobile::EndAnimating);
}

void Mobile::Start() {
    if (LightProjector) LightProjector->SetActive(isActive);
}

void Mobile::Update() {
    if (isActive && MobileView) MobileView->Rotate({0, 0.5f, 0}, engine::Space::Self);
}

void Mobile::OnPointerClick(engine::PointerEventData& eventData) {
    auto* effects = engine::World::Current().FindObjectOfType<EffectsController>();
    if (effects) effects->ShowTapParticles({eventData.position.x, eventData.position.y, 0.0f});
    // Comes after the particles, so a tap during the wait still gets its sparkle but changes
    // nothing else.
    if (isAnimating) return;
    isAnimating = true;
    Invoke("EndAnimating", 2.0f);
    isActive = !isActive;
    if (LightProjector) LightProjector->SetActive(isActive);
    game::PlaySceneSfx(isActive ? &SceneSound::OnTapMobile : &SceneSound::OnTapSound);
    if (SceneController* scene = SceneController::instance()) scene->OnTapBedroomMobile(isActive);
    if (engine::Camera* camera = engine::Camera::main(); camera && effects) {
        engine::Vector3 at = camera->WorldToScreenPoint(transform()->position());
        // A second burst, offset from the mobile's own screen point: a y of 500 becomes 400.
        effects->ShowTapParticles({at.x, at.y - 100.0f, 0.0f});
    }
}
