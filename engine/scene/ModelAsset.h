#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

/// A resource that builds objects under a scene object: what an object's
/// {"model": path} in scene and prefab data names. The scene loader asks
/// for it before the object's children are read, so later data can address
/// what it built ("Fridge/Door") like any child.
class ModelAsset : public Object {
public:
    virtual void InstanceUnder(GameObject* parent) const = 0;
};

} // namespace engine
