#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/time/AsyncOperation.h"

namespace engine {

/// What one GET came back with. A transport failure (no connection, timeout,
/// TLS refused, too large) has `error` set and no status; a server answer of
/// any status has `status` and `body`. Never thrown.
struct HttpResponse {
    long status = 0;   ///< 0 when no answer came
    std::string body;
    std::string error; ///< empty when an answer came, whatever its status
    /// An answer came with a 2xx status.
    bool succeeded() const { return error.empty() && status >= 200 && status < 300; }
    /// The error, or "HTTP <status>" for an answer that is not a success; empty on success.
    std::string problem() const;
};

struct HttpRequestOptions {
    double timeoutSeconds = 15;            ///< for the whole transfer
    std::size_t maxBytes = 4 * 1024 * 1024; ///< a longer body is an error, not a truncated answer
    /// The certificates (PEM) trusted instead of the system's; empty: the system's.
    std::string caFile;
};

/// A GET in flight. Its transfer runs on a thread of its own; the result is
/// handed over inside the frame loop (the Update phase) of the world that
/// started it, so routines can `co_await` it like any other operation.
class HttpRequest : public AsyncOperation {
public:
    /// Valid once isDone().
    const HttpResponse& response() const { return result; }
    const std::string& url() const { return address; }

    /// For the producer: the result, set before Complete().
    void SetResponse(HttpResponse value) { result = std::move(value); }

private:
    friend class HttpClient;
    std::string address;
    HttpResponse result;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

/// HTTP and HTTPS client on libcurl: certificates and host names are always
/// verified, redirects are not followed (a 3xx is an answer like any other),
/// only http and https are spoken. Hosts under the reserved names
/// ".example", ".invalid" and ".test" fail at once without a lookup.
class HttpClient {
public:
    /// Starts a GET of `url` in the current world.
    static HttpRequestPtr Get(std::string url, HttpRequestOptions options = {});
    /// Blocks until every transfer of the current world has finished on its
    /// thread (the results still arrive in the next frames). For tests.
    static bool WaitForTransfers(double seconds);
    /// Transfers of the current world not yet handed over.
    static std::size_t pending();

    /// On: each frame first waits for the transfers in flight (each within
    /// its timeout), so an answer always arrives in the frame after its
    /// request. For headless runs, whose frames do not follow the clock.
    static void SetLockstep(bool on) { lockstep = on; }
    static bool isLockstep() { return lockstep; }

    /// RFC 3986 percent-encoding of everything but unreserved characters.
    static std::string PercentEncode(std::string_view text);

private:
    static inline bool lockstep = false;
};

/// The parts of an absolute http(s) address; none when it is not one (bad
/// syntax, another scheme, user info in it).
struct UrlParts {
    std::string scheme; ///< lower case
    std::string host;   ///< lower case, IPv6 without brackets
    int port = 0;       ///< the scheme's default when not given
    std::string path;
    static std::optional<UrlParts> Parse(std::string_view url);
    /// 127.0.0.0/8, ::1 or localhost.
    bool IsLoopback() const;
};

} // namespace engine
