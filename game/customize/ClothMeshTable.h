#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshAsset.h"
#include "engine/scene/DataAsset.h"

/// Gives the clothes' model part meshes their asset names under "C/": the
/// outfit file keeps "Hair_Pigtails", which is the part mesh
/// "Models/Clothes/HairPigtails:Hair:cloth". Kept in "C/ClothMeshes".
class ClothMeshTable : public engine::DataAsset {
public:
    struct Entry {
        std::string name;
        engine::Ref<engine::MeshAsset> mesh;
        static void Fields(engine::FieldTable<Entry>& t);
    };
    static void Fields(engine::FieldTable<ClothMeshTable>& t);

    static constexpr const char* Path = "C/ClothMeshes";

    std::vector<Entry> meshes;

    /// Adds the loader that answers "C/<name>" from the table (once).
    static void RegisterLoader();
};
