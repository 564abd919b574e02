#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace playhouse_tools {

/// A more-apps endpoint and bundle host on the loopback address, for tests
/// and demos: it answers the bundle information at "/moreapps/moreappsbundle"
/// and the bundle at "/moreapps/bundle-<version>.bundle". Each answer can be
/// made slow, failing, malformed or redirected.
class CatalogueServer {
public:
    enum class Mode { Ok, Slow, Fail, Malformed, Redirect };
    static bool ParseMode(const std::string& text, Mode& out);

    CatalogueServer();
    ~CatalogueServer();
    CatalogueServer(const CatalogueServer&) = delete;
    CatalogueServer& operator=(const CatalogueServer&) = delete;

    /// Listens on 127.0.0.1:`port` (0: any free port). False when it cannot bind.
    bool Start(int port = 0);
    void Stop();
    int port() const { return boundPort; }
    /// "127.0.0.1:<port>", for the game's `moreApps.host`.
    std::string host() const { return "127.0.0.1:" + std::to_string(boundPort); }

    void SetBundle(std::string bytes, int version);
    void SetInfoMode(Mode mode);
    void SetBundleMode(Mode mode);
    void SetSlowSeconds(double seconds);
    /// Answers the information with exactly this text (empty: the real answer).
    void SetInfoBody(std::string body);

    /// Normal answers again and the counts back to 0 (the bundle stays).
    void Reset();

    int infoRequests() const { return infoCount; }
    int bundleRequests() const { return bundleCount; }

private:
    struct State;
    bool Delay(); // false when stopped meanwhile
    std::unique_ptr<httplib::Server> server;
    std::unique_ptr<State> state;
    std::thread thread;
    int boundPort = 0;
    std::atomic<int> infoCount{0}, bundleCount{0};
    std::mutex stopMutex;
    std::condition_variable stopped;
    bool stopping = false;
};

} // namespace playhouse_tools
