// The bundle archive as it comes from the network: read with the limits,
// every name it yields must be a safe relative path, then its catalogue read.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/platform/BundleArchive.h"
#include "services/crosspromo/MoreAppsCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The readers log every problem they find; kept quiet and dropped per input.
    static engine::LogCapture* const quiet = new engine::LogCapture(false);
    quiet->Clear();
    engine::BundleArchive::Limits limits;
    limits.maxEntries = 64;
    limits.maxFileBytes = limits.maxTotalBytes = 1 << 20;
    const auto result = engine::BundleArchive::Read(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    if (!result.ok()) {
        if (!result.files.empty()) __builtin_trap();
        return 0;
    }
    std::size_t total = 0;
    for (const auto& [name, content] : result.files) {
        if (!engine::BundleArchive::IsSafePath(name)) __builtin_trap();
        total += content.size();
    }
    if (total > limits.maxTotalBytes || result.files.size() > limits.maxEntries) __builtin_trap();
    std::vector<std::string> problems;
    services::MoreAppsCatalogue::Read(result.files, problems);
    return 0;
}
