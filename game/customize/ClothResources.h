#pragma once
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/MeshAsset.h"

/// Meshes and materials of clothes, loaded by their plain asset names from
/// the resource folder "C/". Names come from the outfit file, which anyone
/// can edit, so only plain names are looked up: never a path.
class ClothResources {
public:
    static constexpr std::string_view Folder = "C/";
    static constexpr std::size_t MaxNameLength = 128;

    /// True for a name that can only mean an asset directly in "C/": not
    /// empty, no "/", "\", ":", "..", control characters or leading space.
    static bool IsPlainAssetName(std::string_view name);
    /// The mesh or material named `name`, or null when there is none (a name
    /// that is not plain is logged and not looked up).
    static engine::MeshAsset* LoadMesh(std::string_view name);
    static engine::Material* LoadMaterial(std::string_view name);
};
