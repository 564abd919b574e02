#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/HttpClient.h"
#include "engine/time/AsyncOperation.h"

namespace engine {

/// A bundle fetched through the cache: its bytes, or why there are none.
class BundleRequest : public AsyncOperation {
public:
    const std::string& bytes() const { return content; }
    const std::string& error() const { return problem; }
    bool fromCache() const { return cached; }

private:
    friend class BundleCache;
    std::string content, problem;
    bool cached = false;
};

using BundleRequestPtr = std::shared_ptr<BundleRequest>;

/// Versioned bundles kept in `<dataDir>/BundleCache/<address key>/<version>.bundle`:
/// a version already there is read from disk, another one is downloaded and
/// then replaces the older versions of that address. Files are written whole
/// (temp file + rename), so a broken download never leaves a half bundle.
class BundleCache {
public:
    /// The folder can be made; false (logged) when the data folder is not writable.
    static bool ready();
    static BundleRequestPtr LoadFromCacheOrDownload(const std::string& url, int version,
                                                    HttpRequestOptions options = {});
    static bool IsCached(std::string_view url, int version);
    /// Drops that version (a bundle that turned out unreadable).
    static void Forget(std::string_view url, int version);
    static std::string PathOf(std::string_view url, int version);
};

} // namespace engine
