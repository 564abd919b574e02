/*
 * Answers mesh requests by asset name from a lookup table. The registered loader takes a path,
 * strips the folder, finds the row and hands back a new mesh asset bearing the row's name; it
 * returns null for paths it has no answer for.
 */
#include "game/customize/ClothMeshTable.h"

#include <memory>
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "engine/scene/Resources.h"

void ClothMeshTable::Entry::Fields(engine::FieldTable<Entry>& t) {
    t.Field("name", &Entry::name);
    t.Field("mesh", &Entry::mesh);
}

void ClothMeshTable::Fields(engine::FieldTable<ClothMeshTable>& t) { t.Field("meshes", &ClothMeshTable::meshes); }

void ClothMeshTable::RegisterLoader() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Resources::AddLoader([](std::string_view path) -> std::unique_ptr<engine::Object> {
        constexpr std::string_view Prefix = "C/";
        // The table's own path must be passed over: the loader loads the table from there and
        // would otherwise ask for it in answer to the same request.
        if (!path.starts_with(Prefix) || path == Path) return nullptr;
        const std::string_view name = path.substr(Prefix.size());
        if (name.find('/') != std::string_view::npos) return nullptr;
        auto* table = engine::Resources::Load<ClothMeshTable>(Path);
        if (!table) return nullptr;
        for (const Entry& entry : table->meshes)
            if (entry.name == name && entry.mesh) {
                // Its own asset, so the name on a renderer is the one the outfit file keeps.
                auto asset = std::make_unique<engine::MeshAsset>(entry.mesh->sharedMesh());
                asset->SetName(entry.name);
                return asset;
            }
        return nullptr;
    });
}
