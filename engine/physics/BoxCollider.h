#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    static void Fields(FieldTable<BoxCollider>& t) {
        t.Inherit<Collider>();
        t.Field("size", &BoxCollider::edges);
    }
    /// Full edge lengths in the collider's own space.
    Vector3 size() const { return edges; }
    void SetSize(const Vector3& value);
    ShapeDesc Describe() const override;

private:
    Vector3 edges{1, 1, 1};
};

} // namespace engine
