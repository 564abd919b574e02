/*
 * Shows a particle burst under a screen point by taking the next child of a pool and placing it
 * along the camera's ray through that point. The three public methods differ only in the pool and
 * the running index they pass to Burst. Each index moves on by one per burst and wraps at the
 * child count, so the pools take turns independently.
 */
#include "game/props/EffectsController.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"

using engine::Vector3;

void EffectsController::Fields(engine::FieldTable<EffectsController>& t) {
    using E = EffectsController;
    t.Field("TapParticles", &E::TapParticles);
    t.Field("DustParticles", &E::DustParticles);
    t.Field("SuccessParticles", &E::SuccessParticles);
    t.State("numTap", &E::numTap);
    t.State("numDust", &E::numDust);
    t.State("numSuccess", &E::numSuccess);
    t.Check("TapParticles", &E::CheckTapPool);
    t.Check("DustParticles", &E::CheckDustPool);
    t.Check("SuccessParticles", &E::CheckSuccessPool);
}

// A pool without bursts would wrap its index modulo zero.
std::string EffectsController::CheckPool(const engine::GameObject* pool) {
    // An unset pool passes this check; Burst reports it when a burst is asked for.
    if (!pool || pool->transform()->childCount() > 0) return {};
    return "\"" + pool->Path() + "\" has no bursts (children)";
}

void EffectsController::ShowTapParticles(Vector3 gesturePosition) {
    Burst(TapParticles.get(), numTap, gesturePosition, "TapParticles");
}
void EffectsController::ShowSmokeParticles(Vector3 gesturePosition) {
    Burst(DustParticles.get(), numDust, gesturePosition, "DustParticles");
}
void EffectsController::ShowSuccessParticles(Vector3 gesturePosition) {
    Burst(SuccessParticles.get(), numSuccess, gesturePosition, "SuccessParticles");
}

void EffectsController::Burst(engine::GameObject* pool, std::int32_t& index, Vector3 gesturePosition,
                              const char* poolName) {
    const int count = pool ? pool->transform()->childCount() : 0;
    if (count == 0) {
        engine::Debug::LogError(std::string("[EffectsController] ") + poolName + " has no bursts; none shown");
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    // Leaves the index untouched, so the same child is next once there is a main camera.
    if (!camera) return;
    if (index < 0 || index >= count) index = 0; // the pool shrank since the last burst
    engine::Ray ray = camera->ScreenPointToRay({gesturePosition.x, gesturePosition.y, 0.0f});
    engine::GameObject* burst = pool->transform()->GetChild(index)->gameObject();
    // The child may still be active from its last turn, and SetActive(true) alone would then
    // change nothing. It is moved while off, so it comes on at the new place.
    burst->SetActive(false);
    burst->transform()->SetPosition(ray.GetPoint(BurstDepth));
    burst->SetActive(true);
    // With three children the index runs 0, 1, 2, 0.
    index = index + 1 >= count ? 0 : index + 1;
}
