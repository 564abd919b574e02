#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

/// Dresses a character model from the names of a saved outfit: each of the
/// five dressable parts is a renderer whose mesh and material are swapped.
class PartCharacter : public engine::Component {
public:
    static void Fields(engine::FieldTable<PartCharacter>& t);

    engine::Ref<engine::MeshRenderer> m_hairMesh;
    engine::Ref<engine::MeshRenderer> m_shirtMesh; ///< the shirt's or dress's body
    engine::Ref<engine::MeshRenderer> m_sleeveL;
    engine::Ref<engine::MeshRenderer> m_sleeveR;
    engine::Ref<engine::MeshRenderer> m_shortMesh;

    /// Part by part (hair, body, sleeves, trousers): a part with a mesh name
    /// takes that mesh and its material (the sleeves the shirt's); a part
    /// with an empty name keeps what it shows. `isDress` is not needed: a
    /// dress was saved with the default shorts as its trousers.
    void WearCloth(std::string_view hair, std::string_view hairMaterial, std::string_view shirt,
                   std::string_view sleeveL, std::string_view sleeveR, std::string_view shirtMaterial, bool isDress,
                   std::string_view shortMesh, std::string_view shortMaterial);

    static engine::MeshAsset* LoadMesh(std::string_view name);
    static engine::Material* LoadMaterial(std::string_view name);

    /// Puts a mesh and a material on one part; none of either shows nothing or white.
    static void Dress(engine::MeshRenderer* part, engine::MeshAsset* mesh, engine::Material* material);
    /// The asset names a part shows, as the engine names its copies ("Clothes (Instance)").
    static std::string MeshName(const engine::MeshRenderer* part);
    static std::string MaterialName(engine::MeshRenderer* part);
};
