/*
 * Creates device meshes and shaders on first request and hands out the stored handle afterwards. A
 * mesh whose data changes under the same id keeps its first upload until ReleaseMesh.
 */
#include "engine/render/RenderDevice.h"

#include "engine/log/Debug.h"
#include "engine/render/Mesh.h"

namespace engine {

MeshHandle RenderDevice::MeshFor(const Mesh& mesh) {
    auto it = meshes.find(mesh.id());
    if (it == meshes.end()) it = meshes.emplace(mesh.id(), CreateMesh(mesh.data())).first;
    return it->second;
}

void RenderDevice::ReleaseMesh(std::uint64_t meshId) {
    auto it = meshes.find(meshId);
    if (it == meshes.end()) return;
    DestroyMesh(it->second);
    meshes.erase(it);
}

ShaderHandle RenderDevice::ShaderFor(const ShaderSource& source) {
    auto it = shaders.find(&source);
    if (it == shaders.end()) {
        std::string error;
        ShaderHandle made = CreateShader(source, error);
        if (!made) Debug::LogError(std::string("Shader ") + source.name + ": " + error);
        // A failed shader's empty handle is stored too, so later draws neither compile nor log
        // again.
        it = shaders.emplace(&source, made).first;
    }
    return it->second;
}

} // namespace engine
