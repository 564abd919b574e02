/*
 * Turns a garment name into a loaded mesh or material. Both loaders share one template, which
 * checks the name before joining it to the folder: "Hair_Pigtails" becomes "C/Hair_Pigtails".
 */
#include "game/customize/ClothResources.h"

#include <string>

#include "engine/log/Debug.h"
#include "engine/scene/Resources.h"

namespace {

template <class T>
T* LoadNamed(std::string_view name, const char* what) {
    // No name means nothing to load, so it passes without a warning.
    if (name.empty()) return nullptr;
    if (!ClothResources::IsPlainAssetName(name)) {
        engine::Debug::LogWarning(std::string("Clothes: refused ") + what + " name \"" + std::string(name) +
                                  "\": not a plain asset name");
        return nullptr;
    }
    return engine::Resources::Load<T>(std::string(ClothResources::Folder) + std::string(name));
}

} // namespace

bool ClothResources::IsPlainAssetName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameLength || name.front() == ' ' || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    // Unsigned, because the bytes of non-ASCII UTF-8 letters could be negative as plain char and
    // fail the 0x20 test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

engine::MeshAsset* ClothResources::LoadMesh(std::string_view name) {
    return LoadNamed<engine::MeshAsset>(name, "mesh");
}

engine::Material* ClothResources::LoadMaterial(std::string_view name) {
    return LoadNamed<engine::Material>(name, "material");
}
