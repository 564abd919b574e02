#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Scene;

/// Copies an object tree — a prefab or a live object — with every declared
/// field; references into the copied tree point at the copies. The copy is a
/// root of the active scene, or a child of `parent` (keeping its local
/// transform). Its components wake once the whole copy exists. The root's
/// name gets " (Clone)", as the runtime copies are told apart by it.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

/// For the loader: the copy keeps the original's name and lands in `scene`
/// (when there is no parent); its components wait for the caller's batch.
GameObject* CloneInto(const GameObject* original, Transform* parent, Scene* scene);

} // namespace engine
