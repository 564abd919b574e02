#pragma once
#include "engine/core/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A colour a scene file may give; unset (null) unless it does.
struct OptionalColor {
    bool set = false;
    Color value = Color::white();
};

/// Draws a mesh, lit, with its transform. Scene fields: "mesh" (a built-in:
/// Box, Sphere, …), "sharedMesh" (a generated mesh resource, a model's part
/// mesh; drawn instead of "mesh" when set), "material" (a resource), and
/// "color", which starts the renderer's own material with that _Color so a
/// scene needs no material file per colour.
class MeshRenderer : public Renderer {
public:
    static void Fields(FieldTable<MeshRenderer>& t);

    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Ref<MeshAsset> sharedMeshAsset;
    OptionalColor color;

    /// The texture whose offset, when its material has one, scrolls the drawn surface.
    static constexpr const char* ScrolledTexture = "_MainTex";

    const Mesh* sharedMesh() const { return sharedMeshAsset ? sharedMeshAsset->mesh() : Mesh::Builtin(mesh); }

    void Awake() override;
    bool Collect(const CameraView& view, DrawItem& out) const override;
    bool SameForEveryCamera() const override { return true; }
};

template <>
struct FieldCodec<OptionalColor> {
    static bool Read(const Json& v, OptionalColor& out, FieldReadContext& ctx, std::string& error);
    static Json Write(const OptionalColor& c, FieldWriteContext& ctx);
    static void Copy(const OptionalColor& from, OptionalColor& to, FieldCopyContext&) { to = from; }
};

} // namespace engine
