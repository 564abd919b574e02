/*
 * Picks the material a renderer draws with, and enters the renderer in the current world's
 * RenderSystem for as long as it is enabled.
 */
#include "engine/render/Renderer.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::Fields(FieldTable<Renderer>& t) {
    t.Field("material", &Renderer::shared);
    t.Field("sortingOrder", &Renderer::sortingOrder);
}

Material* Renderer::sharedMaterial() const { return shared ? shared.get() : &Material::Default(); }

void Renderer::SetSharedMaterial(Material* value) {
    shared = value;
    // The own copy wins in drawMaterial, so it has to go or the new shared material would not
    // show.
    instance.reset();
}

Material* Renderer::material() {
    if (!instance) instance = sharedMaterial()->Clone();
    return instance.get();
}

const Material& Renderer::drawMaterial() const { return instance ? *instance : *sharedMaterial(); }

void Renderer::OnEnable() { World::Current().Service<RenderSystem>().Add(this); }
void Renderer::OnDisable() { World::Current().Service<RenderSystem>().Remove(this); }

} // namespace engine
