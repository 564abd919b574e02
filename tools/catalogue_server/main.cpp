// playhouse_catalogue_server: the more-apps endpoint and its bundle on the
// loopback address, for demos and manual tests. Stops by itself.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <chrono>
#include <thread>

#include "tools/bundle/BundleFolder.h"
#include "tools/catalogue_server/CatalogueServer.h"

namespace {
// Written by the signal handlers and read by the wait loop in main. A volatile sig_atomic_t is a
// type that a handler may portably set.
volatile std::sig_atomic_t interrupted = 0;
}

int main(int argc, char** argv) {
    using playhouse_tools::CatalogueServer;
    int port = 8765, version = 1;
    double seconds = 600, slow = 3;
    std::string folder = PLAYHOUSE_SAMPLE_CATALOGUE;
    CatalogueServer::Mode infoMode = CatalogueServer::Mode::Ok, bundleMode = CatalogueServer::Mode::Ok;
    // Arguments are read as key and value pairs, so the bound on i + 1 keeps argv[i + 1] a real
    // argument.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        bool ok = true;
        if (key == "--port") port = std::atoi(value.c_str());
        else if (key == "--folder") folder = value;
        else if (key == "--version") version = std::atoi(value.c_str());
        else if (key == "--seconds") seconds = std::atof(value.c_str());
        else if (key == "--slow") slow = std::atof(value.c_str());
        else if (key == "--info") ok = CatalogueServer::ParseMode(value, infoMode);
        else if (key == "--bundle") ok = CatalogueServer::ParseMode(value, bundleMode);
        else ok = false;
        // Reached for an unknown key or a mode name that ParseMode refuses. Exit code 2 means bad
        // arguments, 1 a failed build or bind.
        if (!ok) {
            std::fprintf(stderr, "playhouse_catalogue_server: bad argument %s %s\n", key.c_str(), value.c_str());
            return 2;
        }
    }
    std::string error;
    std::string bundle = playhouse_tools::BuildBundle(folder, error);
    // An empty result counts as a failed build, with the reason in error.
    if (bundle.empty()) {
        std::fprintf(stderr, "playhouse_catalogue_server: %s\n", error.c_str());
        return 1;
    }
    CatalogueServer server;
    // The bundle and modes are set before Start, so the first request already meets them.
    server.SetBundle(std::move(bundle), version);
    server.SetInfoMode(infoMode);
    server.SetBundleMode(bundleMode);
    server.SetSlowSeconds(slow);
    if (!server.Start(port)) {
        std::fprintf(stderr, "playhouse_catalogue_server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // Prints host() rather than port, because with --port 0 the real port is known only after
    // Start.
    std::printf("Serving %s as bundle %d at http://%s/moreapps/moreappsbundle for %.0f s\n", folder.c_str(), version,
                server.host().c_str(), seconds);
    std::printf("Point the game at it: --set moreApps.host=%s\n", server.host().c_str());
    // Piped output is usually block buffered, so without the flush a reader might not see the
    // address until exit.
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { interrupted = 1; });
    std::signal(SIGTERM, [](int) { interrupted = 1; });
    // Sleeping in 0.1 s steps lets a signal end the wait within about one step; the default 600 s
    // takes about 6000 steps.
    for (double waited = 0; waited < seconds && !interrupted; waited += 0.1)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}
