#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ModelBuilder.h"
#include "engine/scene/ModelAsset.h"

namespace engine {

class MeshAsset;

/// A built model as a resource ("Models/Duck"). Instancing it under an
/// object makes one child per part, named after it and nested as the parts
/// are, each with one MeshRenderer per material of the part (its mesh by
/// "sharedMesh", its colour by "color"). Each part mesh is a resource of its
/// own, "<model path>:<part path>:<material>".
///
/// A model whose recipe is broken instances as a plain box instead: the box
/// of the nearest BoxCollider on the object or above it (1 m without one),
/// beside the parts whose names could still be read, as empty objects, so
/// data that addresses them still loads.
class Model : public ModelAsset {
public:
    /// Wraps a built model and adds its meshes to Resources. World thread only.
    static std::unique_ptr<Model> FromBuilt(const std::string& path, BuiltModel built);
    static std::unique_ptr<Model> Fallback(const std::string& path, std::vector<std::string> partNames);

    bool isFallback() const { return fallback; }
    const BuiltModel& built() const { return data; }
    /// The meshes of every part in the model's own space: centre and half size.
    void Bounds(Vector3& center, Vector3& extents) const;

    void InstanceUnder(GameObject* parent) const override;

    /// Name of the child that stands in for a broken model.
    static constexpr const char* FallbackName = "Fallback";

private:
    BuiltModel data;
    std::vector<MeshAsset*> assets;       ///< one per part mesh, depth first; owned by Resources
    std::vector<std::string> emptyParts;  ///< a broken model's readable part names
    bool fallback = false;
};

} // namespace engine
