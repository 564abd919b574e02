// Writes a model recipe out as a .glb, the form a modelled asset takes when
// it replaces the recipe: playhouse_model_export [--data DIR] Models/<P> OUT.glb
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/platform/AtomicFile.h"
#include "engine/render/GltfModel.h"
#include "engine/render/ModelLibrary.h"

int main(int argc, char** argv) {
    std::string data = PLAYHOUSE_DATA_DIR;
    int at = 1;
    if (argc > 2 && std::string_view(argv[1]) == "--data") data = argv[2], at = 3;
    if (argc - at != 2) {
        std::fprintf(stderr, "usage: %s [--data DIR] Models/<name> OUT.glb\n", argv[0]);
        return 2;
    }
    engine::BuiltModel model;
    std::string error;
    if (!engine::ModelLibrary::Build(data + "/models", argv[at], model, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!engine::AtomicFile::Write(argv[at + 1], engine::GltfModel::Write(model))) return 1;
    std::printf("%s: written from %s\n", argv[at + 1], argv[at]);
    return 0;
}
