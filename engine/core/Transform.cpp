/*
 * Keeps each pose relative to the parent and works out world values by recursing up the parent
 * chain when they are read, so moving a parent needs no update of its children. World setters go
 * the other way: they convert the value into the parent's space, store it and call Touch, whose
 * count ChangedSince compares against. SetParent rejects cycles and leaves the edit of both
 * sibling lists to World::Reparent. Sibling order lives in the parent's child list, or in the
 * scene's roots for an object without a parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {
Vector3 Mul(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// An axis scaled to zero can't be undone, so it maps to 0 instead of infinity or NaN.
float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
Vector3 Div(const Vector3& a, const Vector3& b) { return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)}; }

// "Plate[2]" → ("Plate", 2); a plain name is index 0.
std::pair<std::string_view, int> SplitIndex(std::string_view part) {
    // "Plate[2]" has size 8 and '[' at 5, so one character is parsed from 6. Brackets without a
    // whole number, as in "A[]" or "A[x]", stay part of the name with index 0.
    if (part.size() > 2 && part.back() == ']') {
        auto open = part.rfind('[');
        if (open != std::string_view::npos) {
            int index = 0;
            auto digits = part.substr(open + 1, part.size() - open - 2);
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (ec == std::errc() && p == digits.data() + digits.size()) return {part.substr(0, open), index};
        }
    }
    return {part, 0};
}
} // namespace

Vector3 Transform::position() const { return parentTf ? parentTf->TransformPoint(localPos) : localPos; }

void Transform::SetPosition(const Vector3& value) {
    localPos = parentTf ? parentTf->InverseTransformPoint(value) : value;
    Touch();
}

Quaternion Transform::rotation() const { return parentTf ? parentTf->rotation() * localRot : localRot; }

void Transform::SetRotation(const Quaternion& value) {
    localRot = (parentTf ? Quaternion::Inverse(parentTf->rotation()) * value : value).normalized();
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::lossyScale() const { return parentTf ? Mul(parentTf->lossyScale(), localScl) : localScl; }

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPos, localRot, localScl);
    return parentTf ? parentTf->localToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Scale, then rotate, then move: without rotation, localPos.x 1 and scale 2 take x 3 to 7.
    // InverseTransformPoint undoes the steps in reverse, (7 - 1) / 2 = 3.
    Vector3 inParent = localPos + localRot * Mul(localScl, p);
    return parentTf ? parentTf->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 inParent = parentTf ? parentTf->InverseTransformPoint(world) : world;
    return Div(Quaternion::Inverse(localRot) * (inParent - localPos), localScl);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 inParent = localRot * Mul(localScl, v);
    return parentTf ? parentTf->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    Vector3 inParent = parentTf ? parentTf->InverseTransformVector(world) : world;
    return Div(Quaternion::Inverse(localRot) * inParent, localScl);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // TransformDirection leaves out scale, so a Self delta keeps its length in world units.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& euler, Space relativeTo) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRot * q);
    else SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTf) return;
    // A cycle would make the walks up parentTf endless.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Debug::LogError("Cannot make '" + gameObject()->name() + "' a child of itself or of its own child.");
        return;
    }
    // Must be read before Reparent, because they are derived from the old parent chain.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scl = lossyScale();
    World::Current().Reparent(this, newParent);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        // World scale 6 under a parent of world scale 2 becomes local scale 3.
        localScl = newParent ? Div(scl, newParent->lossyScale()) : scl;
    }
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parentTf) t = t->parentTf;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return kids[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        auto [name, index] = SplitIndex(part);
        const Transform* next = nullptr;
        // Counts only siblings whose name matches, so "Plate[2]" passes over two Plates and takes
        // the third.
        int seen = 0;
        for (Transform* k : at->kids)
            if (k->gameObject()->name() == name && seen++ == index) {
                next = k;
                break;
            }
        at = next;
    }
    // An empty path never leaves this transform and gives null, as a failed lookup does.
    return const_cast<Transform*>(at == this ? nullptr : at);
}

// A transform counts as a child of itself; a null `other` gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parentTf)
        if (t == other) return true;
    return false;
}

std::vector<Transform*>& Transform::Siblings() {
    if (parentTf) return parentTf->kids;
    return gameObject()->scene()->roots;
}

int Transform::GetSiblingIndex() const {
    auto& s = const_cast<Transform*>(this)->Siblings();
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& s = Siblings();
    NoteTreeChange();
    // The index applies to the list without this transform: moving A to 2 in [A, B, C] leaves [B,
    // C], then gives [B, C, A].
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }

// Each SetParent removes the child from `kids`, which ends the loop. Taken from the back, children
// [A, B] join the scene's roots as B, A.
void Transform::DetachChildren() {
    while (!kids.empty()) kids.back()->SetParent(nullptr, true);
}

} // namespace engine
