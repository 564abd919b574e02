/*
 * Declares a capsule shape whose field table binds straight to the private members, while its
 * setters also tell the simulation about the change.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    static void Fields(FieldTable<CapsuleCollider>& t) {
        t.Inherit<Collider>();
        t.Field("radius", &CapsuleCollider::capRadius);
        t.Field("height", &CapsuleCollider::totalHeight);
        t.Field("direction", &CapsuleCollider::axis);
    }
    float radius() const { return capRadius; }
    void SetRadius(float value);
    /// End to end, both caps included; never less than 2 × radius.
    float height() const { return totalHeight; }
    void SetHeight(float value);
    /// 0 x, 1 y, 2 z.
    int direction() const { return axis; }
    void SetDirection(int value);
    ShapeDesc Describe() const override;

private:
    float capRadius = 0.5f;
    // With a radius of 0.5, a total height of 2 leaves 2 - 2 × 0.5 = 1 for the straight middle.
    float totalHeight = 2.0f;
    int axis = 1;
};

} // namespace engine
