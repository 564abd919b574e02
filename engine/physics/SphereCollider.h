#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    static void Fields(FieldTable<SphereCollider>& t) {
        t.Inherit<Collider>();
        t.Field("radius", &SphereCollider::sphereRadius);
    }
    /// Scaled by the largest axis of the lossy scale.
    float radius() const { return sphereRadius; }
    void SetRadius(float value);
    ShapeDesc Describe() const override;

private:
    float sphereRadius = 0.5f;
};

} // namespace engine
