#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

/// Position, rotation and scale of a game object relative to its parent, and
/// the children in sibling order. World values are derived from the parent
/// chain on demand.
class Transform : public Component {
public:
    Transform() = default;

    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(const Vector3& value) {
        localPos = value;
        Touch();
    }
    Quaternion localRotation() const { return localRot; }
    void SetLocalRotation(const Quaternion& value) {
        localRot = value.normalized();
        Touch();
    }
    Vector3 localScale() const { return localScl; }
    void SetLocalScale(const Vector3& value) {
        localScl = value;
        Touch();
    }
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        localRot = Quaternion::Euler(degrees);
        Touch();
    }

    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// World scale, exact without rotations, approximate under rotated,
    /// non-uniformly scaled parents.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Quaternion::Inverse(rotation()) * world; }
    /// Scaled and rotated, not moved.
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 InverseTransformVector(const Vector3& world) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());

    Transform* parent() const { return parentTf; }
    /// Moves under `newParent` (null: a root of the object's scene). With
    /// `worldPositionStays` the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(kids.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return kids; }
    /// Child by name, or a path of names "A/B/C"; a name may carry a sibling
    /// index "Plate[2]" among siblings of that name.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    /// Every change of a local pose, scale or parent, in any transform, counts
    /// one up; whoever follows a transform keeps the count it last looked at.
    static std::uint64_t changeCount() { return changes; }
    /// Whether this transform, or one above it, changed after `count`: a
    /// walk up the parents with no pose arithmetic.
    bool ChangedSince(std::uint64_t count) const {
        for (const Transform* t = this; t; t = t->parentTf)
            if (t->changed > count) return true;
        return false;
    }
    /// Counts one up whenever a child is added, removed, moved among its
    /// siblings or renamed anywhere: a path found by Find stays valid while
    /// this count stands.
    static std::uint64_t treeChangeCount() { return treeChanges; }
    static void NoteTreeChange() { ++treeChanges; }

private:
    friend class World;
    friend class GameObject;
    std::vector<Transform*>& Siblings();
    void Touch() { changed = ++changes; }
    static inline std::uint64_t changes = 0;
    static inline std::uint64_t treeChanges = 0;
    std::uint64_t changed = 0;
    Vector3 localPos;
    Quaternion localRot;
    Vector3 localScl = Vector3::one();
    Transform* parentTf = nullptr;
    std::vector<Transform*> kids;
};

} // namespace engine
