#pragma once
#include <cstdint>
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "kit/Singleton.h"

/// Pooled particle bursts shown where the child touched. Each pool is an
/// object whose children are the bursts; the oldest is reused when more are
/// asked for than the pool holds.
class EffectsController : public Singleton<EffectsController> {
public:
    static void Fields(engine::FieldTable<EffectsController>& t);

    /// Distance from the camera at which a burst appears.
    static constexpr float BurstDepth = 12.0f;

    engine::Ref<engine::GameObject> TapParticles;     ///< sparkles at a tapped prop
    engine::Ref<engine::GameObject> DustParticles;    ///< dust or smoke puffs
    engine::Ref<engine::GameObject> SuccessParticles; ///< success bursts

    /// Screen pixels from the bottom-left; z is ignored.
    void ShowTapParticles(engine::Vector3 gesturePosition);
    void ShowSmokeParticles(engine::Vector3 gesturePosition);
    void ShowSuccessParticles(engine::Vector3 gesturePosition);

private:
    std::string CheckTapPool() const { return CheckPool(TapParticles.get()); }
    std::string CheckDustPool() const { return CheckPool(DustParticles.get()); }
    std::string CheckSuccessPool() const { return CheckPool(SuccessParticles.get()); }
    static std::string CheckPool(const engine::GameObject* pool);
    void Burst(engine::GameObject* pool, std::int32_t& index, engine::Vector3 gesturePosition, const char* poolName);

    std::int32_t numTap = 0, numDust = 0, numSuccess = 0;
};
