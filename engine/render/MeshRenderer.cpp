/*
 * Turns a renderer's mesh, transform and material into one DrawItem, and stores an optional colour
 * as either null or a colour. Awake puts a given colour into the material, from which Collect
 * takes the drawn colour.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"

namespace engine {

bool FieldCodec<OptionalColor>::Read(const Json& v, OptionalColor& out, FieldReadContext& ctx, std::string& error) {
    if (v.is_null()) {
        out = {};
        return true;
    }
    // A failed read returns before set is touched.
    if (!FieldCodec<Color>::Read(v, out.value, ctx, error)) return false;
    out.set = true;
    return true;
}

Json FieldCodec<OptionalColor>::Write(const OptionalColor& c, FieldWriteContext& ctx) {
    return c.set ? FieldCodec<Color>::Write(c.value, ctx) : Json(nullptr);
}

void MeshRenderer::Fields(FieldTable<MeshRenderer>& t) {
    t.Inherit<Renderer>();
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("sharedMesh", &MeshRenderer::sharedMeshAsset);
    t.Field("color", &MeshRenderer::color);
}

void MeshRenderer::Awake() {
    if (color.set) material()->SetColor(color.value);
}

bool MeshRenderer::Collect(const CameraView&, DrawItem& out) const {
    out.mesh = sharedMesh();
    // Nothing to draw; the remaining fields of out are left as they were.
    if (!out.mesh) return false;
    out.model = transform()->localToWorldMatrix();
    const Material& material = drawMaterial();
    out.color = material.drawColor();
    // params is written only when an offset exists; otherwise out keeps what the caller put there.
    if (material.HasTextureOffset(ScrolledTexture)) {
        const Vector2 offset = material.GetTextureOffset(ScrolledTexture);
        out.params = {offset.x, offset.y, 1, 0};
    }
    out.lit = true;
    out.transparent = out.color.a < 1.0f;
    out.sortingOrder = sortingOrder;
    return true;
}

} // namespace engine
