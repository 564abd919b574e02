#pragma once
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshAsset.h"
#include "engine/scene/DataAsset.h"

/// The mesh lists the customize screen's arrow buttons step through.
class CharacterCloth : public engine::DataAsset {
public:
    /// A shirt's three meshes.
    struct Body {
        engine::Ref<engine::MeshAsset> shirt;
        engine::Ref<engine::MeshAsset> sleeve_L;
        engine::Ref<engine::MeshAsset> sleeve_R;
        static void Fields(engine::FieldTable<Body>& t);
    };
    static void Fields(engine::FieldTable<CharacterCloth>& t);

    std::vector<engine::Ref<engine::MeshAsset>> hairMesh;
    std::vector<Body> bodyMesh;
    std::vector<engine::Ref<engine::MeshAsset>> shortMesh;
};
