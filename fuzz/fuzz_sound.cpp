// Sound recipes: read and rendered through the sound library's file path.
// A rendered clip has the size it says and only finite samples.
#include <cmath>
#include <cstdlib>

#include "engine/audio/SoundLibrary.h"
#include "engine/log/Debug.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::WriteFile(fuzzsupport::DataDir() / "sounds/Fuzz/Input.json", data, size);
    engine::RenderedSound sound;
    std::string error;
    if (!engine::SoundLibrary::RenderPath("Sounds/Fuzz/Input", sound, error)) {
        if (error.empty() || !sound.samples.empty()) std::abort(); // a failure says why and leaves nothing
        return 0;
    }
    if (sound.channels < 1 || sound.channels > 2 ||
        sound.samples.size() != static_cast<std::size_t>(sound.frames) * static_cast<std::size_t>(sound.channels))
        std::abort();
    for (float s : sound.samples)
        if (!std::isfinite(s)) std::abort();
    return 0;
}
