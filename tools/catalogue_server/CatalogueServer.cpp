/*
 * Serves a more-apps catalogue over HTTP on loopback, with faults that can be switched on. One
 * route answers with JSON naming the current bundle version and its URL, the other with the bundle
 * bytes. Requests run on the HTTP library's threads while the setters are called from outside, so
 * each handler copies what it needs under the state's lock and answers after letting go. Stop()
 * wakes slow answers before it joins the listening thread.
 */
#include "tools/catalogue_server/CatalogueServer.h"

#include <httplib.h>

#include <chrono>

namespace playhouse_tools {

// The mutex guards the fields below it.
struct CatalogueServer::State {
    std::mutex mutex;
    std::string bundle;
    int version = 1;
    Mode infoMode = Mode::Ok, bundleMode = Mode::Ok;
    double slowSeconds = 3;
    std::string infoBody;
};

// Unknown text returns false and leaves `out` as it was.
bool CatalogueServer::ParseMode(const std::string& text, Mode& out) {
    if (text == "ok") out = Mode::Ok;
    else if (text == "slow") out = Mode::Slow;
    else if (text == "fail") out = Mode::Fail;
    else if (text == "malformed") out = Mode::Malformed;
    else if (text == "redirect") out = Mode::Redirect;
    else return false;
    return true;
}

CatalogueServer::CatalogueServer() : server(std::make_unique<httplib::Server>()), state(std::make_unique<State>()) {}

// The thread must be joined before it is destroyed, or the program would terminate.
CatalogueServer::~CatalogueServer() { Stop(); }

bool CatalogueServer::Delay() {
    double seconds;
    {
        std::lock_guard lock(state->mutex);
        // Copied so that the wait below does not hold the state's lock and block the setters.
        seconds = state->slowSeconds;
    }
    std::unique_lock lock(stopMutex);
    // wait_for returns the predicate's value, so the result is true after the full delay and false
    // when Stop() cut it short.
    return !stopped.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
}

bool CatalogueServer::Start(int port) {
    // The handlers keep copies of this lambda, since they run after Start() has returned.
    const auto answer = [this](Mode mode, httplib::Response& res, const std::string& body, const char* type,
                               const std::string& malformed) {
        // After the delay a slow answer falls to the default case and sends the normal body;
        // during a stop it ends without one.
        if (mode == Mode::Slow && !Delay()) return;
        switch (mode) {
        case Mode::Fail:
            res.status = 500;
            res.set_content("server error", "text/plain");
            return;
        case Mode::Malformed: res.set_content(malformed, type); return;
        case Mode::Redirect:
            res.status = 302;
            res.set_header("Location", "http://127.0.0.1:9/elsewhere");
            return;
        default: res.set_content(body, type); return;
        }
    };
    server->Get("/moreapps/moreappsbundle", [this, answer](const httplib::Request&, httplib::Response& res) {
        ++infoCount;
        Mode mode;
        std::string body;
        {
            std::lock_guard lock(state->mutex);
            mode = state->infoMode;
            const std::string path = "http://" + host() + "/moreapps/bundle-" + std::to_string(state->version) + ".bundle";
            // A body set by SetInfoBody() replaces the built one. Otherwise both platforms get the
            // same URL, ending in bundle-1.bundle for version 1.
            body = !state->infoBody.empty() ? state->infoBody
                                            : R"({"bundleversion": )" + std::to_string(state->version) +
                                                  R"(, "bundlepathios": ")" + path + R"(", "bundlepathandroid": ")" +
                                                  path + "\"}";
        }
        answer(mode, res, body, "application/json", R"({"bundleversion": 3, "bundlepath)");
    });
    server->Get(R"(/moreapps/bundle-(\d+)\.bundle)", [this, answer](const httplib::Request& req, httplib::Response& res) {
        ++bundleCount;
        Mode mode;
        std::string body;
        {
            std::lock_guard lock(state->mutex);
            // A version other than the current one gets 404 whatever the mode, though the request
            // has already been counted.
            if (req.matches[1] != std::to_string(state->version)) {
                res.status = 404;
                return;
            }
            mode = state->bundleMode;
            body = state->bundle;
        }
        // A malformed bundle is its first half, sent as a complete response: 1000 bytes become
        // 500.
        answer(mode, res, body, "application/octet-stream", body.substr(0, body.size() / 2));
    });
    // Port 0 lets the system choose a free one. A failed bind leaves no positive port, and Start()
    // returns before a thread is made.
    boundPort = port == 0 ? server->bind_to_any_port("127.0.0.1") : (server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (boundPort <= 0) return false;
    thread = std::thread([this] { server->listen_after_bind(); });
    // A stop before the accept loop runs would be missed and the loop never end.
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void CatalogueServer::Stop() {
    {
        // Changing the flag under the lock keeps a Delay() that is about to wait from missing the
        // wake-up.
        std::lock_guard lock(stopMutex);
        stopping = true;
    }
    stopped.notify_all();
    if (server) server->stop();
    // A second call finds nothing to join, so an explicit Stop() followed by the destructor works.
    if (thread.joinable()) thread.join();
}

void CatalogueServer::SetBundle(std::string bytes, int version) {
    // Bytes and version change under one lock, so a request never sees the bytes of one with the
    // version of the other.
    std::lock_guard lock(state->mutex);
    state->bundle = std::move(bytes);
    state->version = version;
}
void CatalogueServer::SetInfoMode(Mode mode) {
    std::lock_guard lock(state->mutex);
    state->infoMode = mode;
}
void CatalogueServer::SetBundleMode(Mode mode) {
    std::lock_guard lock(state->mutex);
    state->bundleMode = mode;
}
void CatalogueServer::SetSlowSeconds(double seconds) {
    std::lock_guard lock(state->mutex);
    state->slowSeconds = seconds;
}
void CatalogueServer::SetInfoBody(std::string body) {
    std::lock_guard lock(state->mutex);
    state->infoBody = std::move(body);
}

} // namespace playhouse_tools

namespace playhouse_tools {

void CatalogueServer::Reset() {
    {
        std::lock_guard lock(state->mutex);
        // Bundle, version and slow time stay as set, and the server keeps listening on its port.
        state->infoMode = state->bundleMode = Mode::Ok;
        state->infoBody.clear();
    }
    infoCount = bundleCount = 0;
}

} // namespace playhouse_tools
