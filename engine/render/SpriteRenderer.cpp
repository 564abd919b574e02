/*
 * Turns a sprite into one draw of the built-in quad, with its shape passed to the sprite shader as
 * parameters instead of as geometry.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

namespace engine {

void SpriteRenderer::Fields(FieldTable<SpriteRenderer>& t) {
    t.Inherit<Renderer>();
    t.Field("shape", &SpriteRenderer::shape);
    t.Field("color", &SpriteRenderer::color);
    t.Field("size", &SpriteRenderer::size);
    t.Field("cornerRadius", &SpriteRenderer::cornerRadius);
    t.Field("faceCamera", &SpriteRenderer::faceCamera);
}

bool SpriteRenderer::Collect(const CameraView& view, DrawItem& out) const {
    out.mesh = Mesh::Builtin(PrimitiveMesh::Quad);
    const Vector3 scale = transform()->lossyScale();
    // Facing the camera swaps only the rotation for the view's; position and scale stay the
    // transform's.
    const Matrix4x4 base = faceCamera ? Matrix4x4::TRS(transform()->position(), view.rotation, scale)
                                      : transform()->localToWorldMatrix();
    // Size applies before the transform: size 2 under scale 3 draws 6 units wide, the same width
    // params reports.
    out.model = base * Matrix4x4::Scale({size.x, size.y, 1.0f});
    out.color = drawMaterial().drawColor() * color;
    // The shader measures the shape in world units, so circles stay round under scale.
    out.params = {static_cast<float>(shape), cornerRadius, std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)};
    // Unlit and transparent also keeps sprites out of the shadow maps.
    out.lit = false;
    out.transparent = true;
    out.cull = CullMode::None;
    out.sortingOrder = sortingOrder;
    return true;
}

} // namespace engine
