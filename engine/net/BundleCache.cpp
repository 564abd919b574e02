/*
 * Serves bundles from disk when the requested version is present and otherwise downloads, stores
 * and then hands them out. An address is hashed to a folder and the version names the file in it,
 * so a lookup is just a path check with no index to keep in step. Both routes finish the same
 * request object, and failures complete it too, with the reason in its error text.
 */
#include "engine/net/BundleCache.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

fs::path Root() { return fs::path(Application::persistentDataPath()) / "BundleCache"; }

/// Names the address's folder without taking any of its text into a path.
std::string KeyOf(std::string_view url) {
    // Each byte is mixed in by xor and multiplication, wrapping at 64 bits. The result is the same
    // on every run, which the cache needs to find its folders again; changing either constant
    // orphans the existing ones.
    std::uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : url) hash = (hash ^ c) * 1099511628211ull;
    std::ostringstream out;
    out << std::hex << hash;
    return out.str();
}

void Finish(const BundleRequestPtr& request) {
    request->SetProgress(1.0f);
    request->Complete();
}

} // namespace

std::string BundleCache::PathOf(std::string_view url, int version) {
    return (Root() / KeyOf(url) / (std::to_string(version) + ".bundle")).string();
}

bool BundleCache::ready() {
    std::error_code ec;
    fs::create_directories(Root(), ec);
    if (ec) {
        Debug::LogError("BundleCache: cannot make " + Root().string() + ": " + ec.message());
        return false;
    }
    return true;
}

bool BundleCache::IsCached(std::string_view url, int version) {
    std::error_code ec;
    // With the error code overload a failed lookup does not throw and simply counts as not cached.
    return fs::is_regular_file(PathOf(url, version), ec);
}

void BundleCache::Forget(std::string_view url, int version) {
    std::error_code ec;
    fs::remove(PathOf(url, version), ec);
}

BundleRequestPtr BundleCache::LoadFromCacheOrDownload(const std::string& url, int version,
                                                      HttpRequestOptions options) {
    auto request = std::make_shared<BundleRequest>();
    const std::string path = PathOf(url, version);
    if (IsCached(url, version)) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        // A file that could not be opened has its fail bit set, so it misses this branch and is
        // fetched again.
        if (in.good() || in.eof()) {
            request->content = content.str();
            if (request->content.size() <= options.maxBytes) {
                request->cached = true;
                Finish(request);
                return request;
            }
        }
        Forget(url, version); // unreadable or too large now: fetch it again
    }
    HttpRequestPtr download = HttpClient::Get(url, options);
    // The captured request stays alive until the download ends, even if the caller drops its own
    // pointer.
    download->OnCompleted([request, download, url, version, path](AsyncOperation&) {
        const HttpResponse& response = download->response();
        if (!response.succeeded()) {
            request->problem = response.problem();
        } else if (!AtomicFile::Write(path, response.body)) {
            request->problem = "cannot write " + path;
        } else {
            request->content = response.body;
            // Older versions of this address are of no more use.
            std::error_code ec;
            // Runs only after the new file is in place, so a failed download or write keeps the
            // old bundle. It goes by name, not number: storing version 2 also removes 5.bundle.
            for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path(), ec))
                if (entry.path() != fs::path(path)) fs::remove(entry.path(), ec);
        }
        Finish(request);
    });
    return request;
}

} // namespace engine
