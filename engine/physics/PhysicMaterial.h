#pragma once
#include <array>
#include <utility>

#include "engine/core/FieldCodec.h"
#include "engine/scene/DataAsset.h"

namespace engine {

/// How two touching surfaces blend a property. When the two sides ask for
/// different modes, the later one in this list wins.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };
constexpr auto EnumTable(PhysicMaterialCombine) {
    return std::array{std::pair{PhysicMaterialCombine::Average, "Average"},
                      std::pair{PhysicMaterialCombine::Minimum, "Minimum"},
                      std::pair{PhysicMaterialCombine::Multiply, "Multiply"},
                      std::pair{PhysicMaterialCombine::Maximum, "Maximum"}};
}

/// Surface of a collider: a data asset, so resource files can define it.
/// Colliders read it when they are built; after changing a shared material,
/// assign it again (Collider::SetMaterial) to apply the change.
class PhysicMaterial : public DataAsset {
public:
    float dynamicFriction = 0.6f; ///< friction while sliding, 0..1+
    float staticFriction = 0.6f;  ///< kept for data; the solver uses one coefficient (dynamic)
    float bounciness = 0.0f;      ///< 0 no bounce .. 1 keeps all speed
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static void Fields(FieldTable<PhysicMaterial>& t) {
        t.Field("dynamicFriction", &PhysicMaterial::dynamicFriction);
        t.Field("staticFriction", &PhysicMaterial::staticFriction);
        t.Field("bounciness", &PhysicMaterial::bounciness);
        t.Field("frictionCombine", &PhysicMaterial::frictionCombine);
        t.Field("bounceCombine", &PhysicMaterial::bounceCombine);
    }

    /// The value two surfaces agree on.
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

} // namespace engine
