#pragma once
#include <string>

#include "engine/render/ModelBuilder.h"

namespace engine {

/// glTF 2.0 binary (.glb) models, as a modelling tool exports them: every
/// node of the default scene is a part named after it (its children are
/// nested parts), every primitive's material a part mesh, its colour the
/// material's base colour. glTF is right-handed with its front towards +z;
/// the engine is left-handed with its front towards −z, so z is mirrored
/// both ways. Only what models need is read: triangles with positions
/// (normals and the first texture coordinates if there), colours by
/// factor; textures, skins and animations are ignored.
class GltfModel {
public:
    /// Reads a .glb held in memory. `name` prefixes the meshes' names as a
    /// recipe's would ("Models/Duck:Body:yellow"). Thread-safe; on failure
    /// `out` stays empty and `error` says what is wrong in one line.
    static bool Read(const std::string& bytes, const std::string& name, BuiltModel& out, std::string& error);
    /// Writes a built model as a .glb that Read gives back part for part.
    static std::string Write(const BuiltModel& model);
};

} // namespace engine
