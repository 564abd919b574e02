/*
 * Runs each HTTP GET on its own thread with libcurl and hands the result back on the thread that
 * runs the world's Update phase. Get registers an entry with the current world's transfer service;
 * the worker fills a shared Transfer and marks it done under its mutex, and Deliver later joins
 * the thread and completes the request. Callbacks therefore never run on a worker thread. The URL
 * parser and percent encoder stand apart from this path, except that Start uses the parser to spot
 * reserved host names.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {

/// What the transfer thread and the main thread share.
struct Transfer {
    // Guards done and the final response. While the transfer runs, its thread alone touches the
    // body and tooLarge, so the curl callbacks take no lock.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    HttpResponse response;
    // Atomic because the owner sets it without the mutex while the progress callback polls it.
    std::atomic<bool> abort{false};
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

void InitCurlOnce() {
    static std::once_flag once;
    // Runs before the first transfer thread starts; concurrent callers wait here until the
    // initialisation has finished.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before appending, so the stored body never exceeds the limit. With maxBytes 10 and 8
    // bytes held, a chunk of 3 is refused, while one of 2 still fits. This also covers answers
    // that do not announce their length.
    if (transfer->response.body.size() + n > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0; // stops the transfer with a write error
    }
    transfer->response.body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes curl give up with CURLE_ABORTED_BY_CALLBACK, which Run reports as
    // "cancelled".
    return static_cast<Transfer*>(user)->abort.load() ? 1 : 0;
}

void Run(const std::string& url, const HttpRequestOptions& options, Transfer& transfer) {
    // The outcome is built in a local and published in one step at the end, so waiting threads see
    // either nothing or a complete response.
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start a transfer";
    } else {
        char errorText[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are not followed; a 302 arrives as a plain status, and problem() reports it as
        // "HTTP 302".
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.caFile.empty()) {
            // This file alone, not added to the system's folder of authorities.
            curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
            // Clears the default directory, since curl would otherwise accept authorities from
            // there as well as from the file.
            curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
        }
        // Keeps curl from using signals for timeouts, which are process-wide and do not mix with
        // several transfer threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // The lower bound becomes 1 ms. Zero would mean no timeout at all to curl, so a zero or
        // negative setting must not reach it.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(options.timeoutSeconds, 0.001) * 1000));
        // Rejects an announced length over the limit before the body is read; OnBody enforces the
        // same limit on the bytes that really arrive.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        // Curl calls the progress function only when this is off, and cancelling depends on that
        // call.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Playhouse/" PLAYHOUSE_VERSION);
        const CURLcode code = curl_easy_perform(curl);
        // The body was written into transfer.response by the callback.
        response.body = std::move(transfer.response.body);
        if (code == CURLE_OK) {
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        } else {
            // Tested first because a refusal by OnBody surfaces as a generic write error, which
            // would hide the real reason.
            if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                response.error = "answer larger than " + std::to_string(options.maxBytes) + " bytes";
            else if (code == CURLE_ABORTED_BY_CALLBACK)
                response.error = "cancelled";
            else
                response.error = errorText[0] ? errorText : curl_easy_strerror(code);
            // A failed transfer hands out no partial body.
            response.body.clear();
        }
        curl_easy_cleanup(curl);
    }
    std::lock_guard lock(transfer.mutex);
    transfer.response = std::move(response);
    transfer.done = true;
    transfer.finished.notify_all();
}

/// Names set aside for examples and tests that never resolve anywhere.
bool IsReservedName(const std::string& host) {
    for (const char* tld : {"example", "invalid", "test"}) {
        const std::string suffix = std::string(".") + tld;
        // The dot in the suffix keeps whole labels apart: "api.test" and "test" match, "latest"
        // does not.
        if (host == tld || (host.size() > suffix.size() && host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0))
            return true;
    }
    return false;
}

/// The transfers of one world. Dropping the world cancels and joins them, so
/// no thread outlives what it reports to.
class HttpTransfers {
public:
    ~HttpTransfers() {
        // All flags are set before the first join, so the transfers wind down together rather than
        // one after another. Their requests are not completed.
        for (auto& entry : entries) entry.transfer->abort = true;
        for (auto& entry : entries)
            if (entry.thread.joinable()) entry.thread.join();
    }

    void Start(const HttpRequestPtr& request, std::string url, HttpRequestOptions options) {
        // The hook is added with the first request only; a second one would run Deliver twice per
        // frame.
        if (!hooked) {
            hooked = true;
            World::Current().AddHook(FramePhase::Update, [this] { Deliver(); });
        }
        auto transfer = std::make_shared<Transfer>();
        transfer->maxBytes = options.maxBytes;
        if (const auto parts = UrlParts::Parse(url); parts && IsReservedName(parts->host)) {
            // Never looked up, so nothing leaves the machine for a placeholder host.
            transfer->response.error = "cannot resolve " + parts->host + " (a reserved name)";
            // Even this immediate failure goes through Deliver, so the caller can attach its
            // callback after Get returns. The empty thread is not joinable and is skipped when
            // joining.
            transfer->done = true;
            entries.push_back({request, transfer, std::thread()});
            return;
        }
        // The lambda shares ownership of the Transfer, so its address stays valid when the entries
        // vector grows or shifts.
        std::thread thread([url = std::move(url), options, transfer] { Run(url, options, *transfer); });
        entries.push_back({request, transfer, std::move(thread)});
    }

    bool WaitAll(double seconds) {
        // One deadline for the whole set, not per transfer. Waiting does not complete any request;
        // that is left to Deliver.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (auto& entry : entries) {
            std::unique_lock lock(entry.transfer->mutex);
            if (!entry.transfer->finished.wait_until(lock, until, [&] { return entry.transfer->done; })) return false;
        }
        return true;
    }

    std::size_t size() const { return entries.size(); }

private:
    struct Entry {
        HttpRequestPtr request;
        std::shared_ptr<Transfer> transfer;
        std::thread thread;
    };

    void Deliver() {
        // In lockstep the frame blocks until the transfers are in, so their results arrive in this
        // frame. After 120 seconds the unfinished ones stay queued for a later one.
        if (HttpClient::isLockstep()) WaitAll(120);
        std::vector<Entry> finished;
        for (auto it = entries.begin(); it != entries.end();) {
            bool done;
            {
                std::lock_guard lock(it->transfer->mutex);
                done = it->transfer->done;
            }
            if (done) {
                // The worker has already published its result, so this returns quickly. Destroying
                // or overwriting a joinable std::thread would terminate the process, hence the
                // join before the erase.
                if (it->thread.joinable()) it->thread.join();
                finished.push_back(std::move(*it));
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
        // Completion callbacks may start new requests.
        for (Entry& entry : finished) {
            // Works on the separate list because a callback that calls Get appends to entries,
            // which would invalidate an iterator into it. The worker is joined, so the response
            // can be moved without the lock.
            entry.request->SetResponse(std::move(entry.transfer->response));
            entry.request->SetProgress(1.0f);
            entry.request->Complete();
        }
    }

    std::vector<Entry> entries;
    bool hooked = false;
};

} // namespace

// A transport error wins over the status. An empty result means success: 204 gives nothing, 404
// gives "HTTP 404".
std::string HttpResponse::problem() const {
    if (!error.empty()) return error;
    if (status >= 200 && status < 300) return {};
    return "HTTP " + std::to_string(status);
}

HttpRequestPtr HttpClient::Get(std::string url, HttpRequestOptions options) {
    InitCurlOnce();
    auto request = std::make_shared<HttpRequest>();
    request->address = url;
    World::Current().Service<HttpTransfers>().Start(request, std::move(url), options);
    return request;
}

bool HttpClient::WaitForTransfers(double seconds) {
    return World::Current().Service<HttpTransfers>().WaitAll(seconds);
}

// Includes transfers that have finished but not yet been delivered.
std::size_t HttpClient::pending() { return World::Current().Service<HttpTransfers>().size(); }

// Works byte by byte, so a UTF-8 character becomes several escapes. A space (0x20) turns into
// "%20", and "/" is escaped too, so pass single components rather than a whole URL.
std::string HttpClient::PercentEncode(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

std::optional<UrlParts> UrlParts::Parse(std::string_view url) {
    // An embedded NUL would make the C string handed to curl shorter than the text the caller
    // passed.
    if (url.empty() || url.size() > 4096 || url.find('\0') != std::string_view::npos) return std::nullopt;
    CURLU* handle = curl_url();
    if (!handle) return std::nullopt;
    const std::string text(url);
    std::optional<UrlParts> parts;
    if (curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        const auto get = [&](CURLUPart part, unsigned flags) -> std::optional<std::string> {
            char* value = nullptr;
            if (curl_url_get(handle, part, &value, flags) != CURLUE_OK || !value) return std::nullopt;
            // The string is copied first because curl owns the buffer's allocation and it must be
            // released with curl_free.
            std::string s(value);
            curl_free(value);
            return s;
        };
        const auto scheme = get(CURLUPART_SCHEME, 0);
        const auto host = get(CURLUPART_HOST, 0);
        const auto port = get(CURLUPART_PORT, CURLU_DEFAULT_PORT);
        const bool hasUser = get(CURLUPART_USER, 0).has_value();
        // URLs carrying a user name are refused, as are schemes other than http and https.
        if (scheme && host && port && !hasUser && (*scheme == "http" || *scheme == "https")) {
            UrlParts p;
            p.scheme = *scheme;
            p.host = *host;
            std::transform(p.host.begin(), p.host.end(), p.host.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Strips the brackets of an IPv6 literal: "[::1]" is stored as "::1", the form
            // IsLoopback compares against.
            if (p.host.size() > 2 && p.host.front() == '[' && p.host.back() == ']')
                p.host = p.host.substr(1, p.host.size() - 2);
            p.port = std::atoi(port->c_str());
            p.path = get(CURLUPART_PATH, 0).value_or("/");
            parts = std::move(p);
        }
    }
    curl_url_cleanup(handle);
    return parts;
}

bool UrlParts::IsLoopback() const {
    if (host == "localhost" || host == "::1") return true;
    // Dotted IPv4 in 127.0.0.0/8: curl has already normalised the form.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (const char c : host) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return false;
    }
    return dots == 3;
}

} // namespace engine
