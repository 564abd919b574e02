#pragma once
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

/// The bedroom's window curtains, each pulled across by a finger (scaled
/// along x from 0.2 open to 1 closed). The more they cover the window, the
/// dimmer the room and the brighter the glow behind them.
class Curtains : public engine::Component {
public:
    static void Fields(engine::FieldTable<Curtains>& t);

    static constexpr float minLightIntensity = 0.5f;
    static constexpr float maxLightIntensity = 0.9f;

    engine::Ref<engine::Transform> LeftCurtainView;
    engine::Ref<engine::Transform> RightCurtainView;
    engine::Ref<engine::Light> LightBehindCurtains;
    engine::Ref<engine::GameObject> Glow;             ///< its material's tint grows as the room darkens
    engine::Ref<engine::ParticleSystem> Sunbeam;      ///< none: no sunbeam

    void Start() override;
    /// The finger moved by `touchDelta` in world x over the left curtain.
    void OnLeftCurtainTouchDown(float touchDelta);
    void OnRightCurtainTouchDown(float touchDelta);
    /// The room light the curtains leave: 0.9 both open, 0.5 both closed.
    float RoomLight() const;

private:
    void Pull(engine::Transform* curtain, float amount);
    void SetRoomLight();

    engine::Material* glowMaterial = nullptr;
    engine::Vector3 openCurtainScale{0.2f, 1, 1};
};
