// The catalogue of a more-apps bundle: any catalogue text, with the pictures
// it may name (one good PNG, one broken). Whatever is read must hold only
// safe store ids and decoded pictures.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "services/crosspromo/MoreAppsCatalogue.h"

namespace {

std::string TinyPng() {
    // A 1 x 1 opaque pixel.
    static const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
        0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
        0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(png), sizeof png);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The readers log every problem they find; kept quiet and dropped per input.
    static engine::LogCapture* const quiet = new engine::LogCapture(false);
    quiet->Clear();
    std::map<std::string, std::string> files{
        {services::MoreAppsCatalogue::FileName, std::string(reinterpret_cast<const char*>(data), size)},
        {"icon.png", TinyPng()},
        {"broken.png", TinyPng().substr(0, 30)}};
    std::vector<std::string> problems;
    const auto units = services::MoreAppsCatalogue::Read(files, problems);
    if (!units) return 0;
    for (const services::MoreAppsUnit& unit : *units) {
        if (!unit.icon || unit.icon->image().rgba.empty()) __builtin_trap();
        if (!unit.androidAppId.empty() && !services::MoreAppsCatalogue::IsSafePackageName(unit.androidAppId))
            __builtin_trap();
        if (!unit.iosAppId.empty() && !services::MoreAppsCatalogue::IsNumericStoreId(unit.iosAppId))
            __builtin_trap();
        for (const services::FullScreenAd& ad : unit.fullScreenAds)
            if (!ad.adSprite || ad.appId != unit.id) __builtin_trap();
    }
    return 0;
}
