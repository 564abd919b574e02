/*
 * Swaps the mesh and material on a character's renderers, looking both up by name through
 * ClothResources. WearCloth decides which parts change and Dress makes the change; MeshName and
 * MaterialName go the other way and read back what a part shows.
 */
#include "game/customize/PartCharacter.h"

#include "engine/core/FieldCodec.h"
#include "game/customize/ClothResources.h"

void PartCharacter::Fields(engine::FieldTable<PartCharacter>& t) {
    t.Field("m_hairMesh", &PartCharacter::m_hairMesh);
    t.Field("m_shirtMesh", &PartCharacter::m_shirtMesh);
    t.Field("m_sleeveL", &PartCharacter::m_sleeveL);
    t.Field("m_sleeveR", &PartCharacter::m_sleeveR);
    t.Field("m_shortMesh", &PartCharacter::m_shortMesh);
}

engine::MeshAsset* PartCharacter::LoadMesh(std::string_view name) { return ClothResources::LoadMesh(name); }
engine::Material* PartCharacter::LoadMaterial(std::string_view name) { return ClothResources::LoadMaterial(name); }

void PartCharacter::Dress(engine::MeshRenderer* part, engine::MeshAsset* mesh, engine::Material* material) {
    if (!part) return;
    part->sharedMeshAsset = mesh;
    // No asset means no mesh, not the holder's built-in shape.
    if (!mesh) part->mesh = engine::PrimitiveMesh::None;
    part->SetSharedMaterial(material);
}

std::string PartCharacter::MeshName(const engine::MeshRenderer* part) {
    return part && part->sharedMeshAsset ? part->sharedMeshAsset->name() : std::string();
}

std::string PartCharacter::MaterialName(engine::MeshRenderer* part) {
    // The default material counts as no material and gives an empty name. The test reads the
    // shared material, so material() is called only for a part that has one of its own.
    if (!part || part->sharedMaterial() == &engine::Material::Default()) return {};
    return part->material()->name();
}

void PartCharacter::WearCloth(std::string_view hair, std::string_view hairMaterial, std::string_view shirt,
                              std::string_view sleeveL, std::string_view sleeveR, std::string_view shirtMaterial,
                              bool /*isDress*/, std::string_view shortMesh, std::string_view shortMaterial) {
    auto wear = [](engine::MeshRenderer* part, std::string_view mesh, std::string_view material) {
        // An empty mesh name skips the part, so a material name given without a mesh has no
        // effect. A name whose mesh loads as null still reaches Dress, which empties the part.
        if (part && !mesh.empty()) Dress(part, LoadMesh(mesh), LoadMaterial(material));
    };
    wear(m_hairMesh.get(), hair, hairMaterial);
    wear(m_shirtMesh.get(), shirt, shirtMaterial);
    wear(m_sleeveL.get(), sleeveL, shirtMaterial);
    wear(m_sleeveR.get(), sleeveR, shirtMaterial);
    wear(m_shortMesh.get(), shortMesh, shortMaterial);
}
