// The preferences file: read on first use, then saved and read again. What
// was readable must come back unchanged (nothing lost in a round trip).
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"

using engine::PlayerPrefs;

namespace {

struct Seen {
    bool has;
    int i;
    float f;
    std::string s;
    bool operator==(const Seen& o) const {
        return has == o.has && i == o.i && std::memcmp(&f, &o.f, sizeof f) == 0 && s == o.s;
    }
};

Seen Read(const std::string& key) {
    return {PlayerPrefs::HasKey(key), PlayerPrefs::GetInt(key, -7), PlayerPrefs::GetFloat(key, -7.5f),
            PlayerPrefs::GetString(key, "\x01none")};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Init();
    engine::Application::SetDataDir(fuzzsupport::UserDir().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Clear(fuzzsupport::UserDir());
    fuzzsupport::WriteFile(fuzzsupport::UserDir() / "prefs.json", data, size);
    // The keys to ask for: those of the document, when it is one.
    std::vector<std::string> keys{"", "SoundOn"};
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_object())
        for (const auto& [key, value] : doc.items()) keys.push_back(key);

    engine::LogCapture quiet(fuzzsupport::Echo());
    PlayerPrefs::ResetForTests();
    std::vector<Seen> before;
    for (const auto& key : keys) before.push_back(Read(key));
    if (!PlayerPrefs::Save()) return 0;
    PlayerPrefs::ResetForTests();
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (!(Read(keys[k]) == before[k])) {
            engine::Debug::LogError("lost in a round trip: key " + keys[k]);
            std::abort();
        }
    PlayerPrefs::ResetForTests();
    return 0;
}
