#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct Body;
class PhysicsWorld;
} // namespace physics_detail

/// A shape for collisions, triggers and queries, scaled by its transform's
/// lossyScale. It belongs to the nearest Rigidbody on its object or above it
/// and moves with that body; with no Rigidbody above, it is static.
/// Fields are read when the collider is enabled; setters apply at once.
class Collider : public Component {
public:
    static void Fields(FieldTable<Collider>& t) {
        t.Field("isTrigger", &Collider::triggerFlag);
        t.Field("material", &Collider::surface);
        t.Field("center", &Collider::centerOffset);
    }

    bool isTrigger() const { return triggerFlag; }
    void SetIsTrigger(bool value);
    /// Null: the default surface (friction 0.6, no bounce).
    PhysicMaterial* material() const { return surface.get(); }
    void SetMaterial(PhysicMaterial* value);
    /// Offset of the shape in the collider's own space (scaled with it).
    Vector3 center() const { return centerOffset; }
    void SetCenter(const Vector3& value);

    /// The body this collider moves with, or null when static.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    enum class ShapeKind { Box, Sphere, Capsule };
    struct ShapeDesc {
        ShapeKind kind = ShapeKind::Box;
        Vector3 size{1, 1, 1}; ///< box: full edge lengths
        float radius = 0.5f;   ///< sphere, capsule
        float height = 2.0f;   ///< capsule: total, both caps included
        int direction = 1;     ///< capsule axis: 0 x, 1 y, 2 z
    };
    virtual ShapeDesc Describe() const = 0;

protected:
    Collider() = default;
    /// Rebuilds the shape in the simulation after a size field changed.
    void ShapeChanged();

private:
    friend class physics_detail::PhysicsWorld;
    bool triggerFlag = false;
    Ref<PhysicMaterial> surface;
    Vector3 centerOffset;

    physics_detail::Body* body = nullptr; // where the simulation holds it
    int childIndex = -1;                  // its part within that body
    std::uint32_t slot = UINT32_MAX;      // id in pair keys
};

} // namespace engine
