// playhouse_bundle: builds a more-apps bundle from a folder, or draws the
// sample catalogue's pictures.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/BundleArchive.h"
#include "tools/bundle/BundleFolder.h"
#include "tools/bundle/SamplePictures.h"

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "build" && argc == 4) {
        std::string error;
        const std::string bundle = playhouse_tools::BuildBundle(argv[2], error);
        if (bundle.empty()) {
            std::fprintf(stderr, "playhouse_bundle: %s\n", error.c_str());
            return 1;
        }
        // Read back as the game will, so a bundle that would be refused is never made.
        const engine::BundleArchive::Result check = engine::BundleArchive::Read(bundle);
        if (!check.ok() || !engine::AtomicFile::Write(argv[3], bundle)) {
            std::fprintf(stderr, "playhouse_bundle: %s\n", check.ok() ? "cannot write the bundle" : check.error.c_str());
            return 1;
        }
        std::printf("%s: %zu files, %zu bytes\n", argv[3], check.files.size(), bundle.size());
        return 0;
    }
    if (command == "draw-sample" && argc == 3) {
        std::string error;
        if (!playhouse_tools::DrawSamplePictures(argv[2], error)) {
            std::fprintf(stderr, "playhouse_bundle: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: playhouse_bundle build FOLDER OUT.bundle\n"
                         "       playhouse_bundle draw-sample FOLDER\n");
    return 2;
}
