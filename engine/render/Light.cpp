/*
 * Lists a light's fields by name and keeps it registered with the current world's RenderSystem
 * from OnEnable until OnDisable, passing a raw pointer.
 */
#include "engine/render/Light.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::Fields(FieldTable<Light>& t) {
    t.Field("type", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
}

void Light::OnEnable() { World::Current().Service<RenderSystem>().Add(this); }
void Light::OnDisable() { World::Current().Service<RenderSystem>().Remove(this); }

} // namespace engine
