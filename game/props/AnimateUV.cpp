#include "game/props/AnimateUV.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

void AnimateUV::Fields(engine::FieldTable<AnimateUV>& t) {
    t.Field("materialIndex", &AnimateUV::materialIndex);
    t.Field("uvAnimationRate", &AnimateUV::uvAnimationRate);
    t.Field("textureName", &AnimateUV::textureName);
    t.State("uvOffset", &AnimateUV::uvOffset);
    t.State("renderer", &AnimateUV::rendererComponent);
}

void AnimateUV::Start() {
    rendererComponent = GetComponent<engine::Renderer>();
    if (materialIndex != 0)
        engine::Debug::LogWarning("[AnimateUV] " + gameObject()->Path() + ": material " +
                                  std::to_string(materialIndex) + " does not exist; only the offset advances");
}

void AnimateUV::Update() {
    uvOffset += uvAnimationRate * engine::Time::deltaTime();
    engine::Renderer* r = rendererComponent.get();
    if (!r || !r->enabled() || materialIndex != 0) return;
    // A renderer coloured by its data draws with its own copy, which stands in
    // for the shared material; the white default is every unset renderer's,
    // and scrolling it would scroll them all.
    engine::Material* drawn = r->hasOwnMaterial() ? r->material() : r->sharedMaterial();
    if (drawn == &engine::Material::Default()) return;
    drawn->SetTextureOffset(textureName, uvOffset);
}
