/*
 * Runs HttpClient against a local CatalogueServer and checks URL parsing and percent-encoding. A
 * transfer works on its own thread, but its result reaches the request only when the frame loop
 * runs, so the tests first wait for transfers and then run a frame. Failures come back as a
 * response with a status and a problem text, not as exceptions. The fixture keeps a World alive
 * around each of its tests.
 */
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/time/FrameLoop.h"
#include "tools/catalogue_server/CatalogueServer.h"

using engine::FrameLoop;
using engine::HttpClient;
using engine::HttpRequestOptions;
using engine::HttpRequestPtr;
using playhouse_tools::CatalogueServer;

namespace {

class EngineHttpClient : public ::testing::Test {
protected:
    void SetUp() override {
        // The 4 is the version that the first test looks for in the answer as "bundleversion": 4.
        server.SetBundle("bundle bytes", 4);
        // A fatal failure here makes gtest skip the test body, so no test runs against a server
        // that did not start.
        ASSERT_TRUE(server.Start());
    }
    std::string Info() const { return "http://" + server.host() + "/moreapps/moreappsbundle"; }
    /// Waits for the transfer on its thread, then lets one frame hand it over.
    static void Finish(const HttpRequestPtr& request) {
        // ASSERT macros return from the function they stand in, which is why this helper must
        // return void.
        ASSERT_TRUE(HttpClient::WaitForTransfers(10));
        FrameLoop::Run(1);
        ASSERT_TRUE(request->isDone());
    }

    engine::World world;
    CatalogueServer server;
};

TEST_F(EngineHttpClient, TheAnswerArrivesInTheFrameLoopNotOnTheTransferThread) {
    HttpRequestPtr request = HttpClient::Get(Info());
    bool completedInFrame = false;
    request->OnCompleted([&](engine::AsyncOperation&) { completedInFrame = true; });
    // Waiting first makes sure that the transfer is over. The request still not being done then
    // shows that the frame is what completes it, not lack of time.
    ASSERT_TRUE(HttpClient::WaitForTransfers(10));
    EXPECT_FALSE(request->isDone()) << "finished on its thread, not yet handed over";
    EXPECT_FALSE(completedInFrame);
    FrameLoop::Run(1);
    EXPECT_TRUE(completedInFrame);
    EXPECT_EQ(request->response().status, 200);
    EXPECT_TRUE(request->response().succeeded());
    EXPECT_NE(request->response().body.find(R"("bundleversion": 4)"), std::string::npos);
    // Handing the answer over also takes the request off the pending count.
    EXPECT_EQ(HttpClient::pending(), 0u);
}

TEST_F(EngineHttpClient, FailuresAreResultsNeverThrown) {
    // Starting and stopping a second server yields an address that was valid a moment ago and
    // where nothing listens now.
    CatalogueServer closed;
    ASSERT_TRUE(closed.Start());
    const std::string closedAddress = "http://" + closed.host() + "/moreapps/moreappsbundle";
    closed.Stop();
    struct Case {
        const char* name;
        CatalogueServer::Mode mode;
        std::string url;
        HttpRequestOptions options;
        // 0 means that no usable HTTP answer was obtained; otherwise the server's own status.
        long status;
        // A fragment to find in the problem text. "onnect" and "rotocol" lack their first letter
        // so that either case matches.
        const char* problem;
    };
    const Case cases[] = {
        {"server error", CatalogueServer::Mode::Fail, Info(), {}, 500, "HTTP 500"},
        {"redirect not followed", CatalogueServer::Mode::Redirect, Info(), {}, 302, "HTTP 302"},
        {"nobody listening", CatalogueServer::Mode::Ok, closedAddress, {}, 0, "onnect"},
        {"too slow", CatalogueServer::Mode::Slow, Info(), {0.3, 1024}, 0, "timed out"},
        {"too large", CatalogueServer::Mode::Ok, Info(), {5, 16}, 0, "larger than 16 bytes"},
        {"another scheme", CatalogueServer::Mode::Ok, "file:///etc/passwd", {}, 0, "rotocol"},
        {"placeholder host", CatalogueServer::Mode::Ok, "https://apps.maker.example/moreapps/moreappsbundle", {}, 0,
         "cannot resolve apps.maker.example (a reserved name)"},
    };
    // The server stalls for 2 seconds while the "too slow" case gives up after 0.3, so the timeout
    // comes first.
    server.SetSlowSeconds(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetInfoMode(c.mode);
        HttpRequestPtr request;
        ASSERT_NO_THROW(request = HttpClient::Get(c.url, c.options));
        Finish(request);
        const engine::HttpResponse& response = request->response();
        EXPECT_FALSE(response.succeeded());
        EXPECT_EQ(response.status, c.status);
        EXPECT_NE(response.problem().find(c.problem), std::string::npos) << response.problem();
        // 500 and 302 are real answers and may carry a body. With status 0 nothing received may
        // leak out, such as the start of an answer over the 16 byte limit.
        if (c.status == 0) {
            EXPECT_TRUE(response.body.empty()) << "no half answer";
        }
    }
}

TEST_F(EngineHttpClient, AWorldThatEndsMidTransferCancelsItAndWaitsForItsThread) {
    server.SetInfoMode(CatalogueServer::Mode::Slow);
    server.SetSlowSeconds(5);
    const auto start = std::chrono::steady_clock::now();
    {
        // The transfer belongs to this inner world, whose end at the closing brace has to cancel
        // it and join its thread.
        engine::World inner;
        HttpRequestPtr request = HttpClient::Get(Info());
        FrameLoop::Run(2);
        EXPECT_FALSE(request->isDone());
    }
    // The server would hold the answer for 5 seconds, so ending within 4 shows that the transfer
    // was cut short.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "cancelled, not waited out";
}

TEST(EngineUrlParts, OnlyAbsoluteHttpAddressesWithoutUserInfoAreRead) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        bool loopback;
    };
    // Hosts come back in lower case and without IPv6 brackets, and a missing port becomes 443 or
    // 80 by scheme. Any 127.x.x.x address is loopback, but 127.0.0.1.example is an ordinary name
    // that merely starts like one.
    const Case cases[] = {
        {"https://Apps.Example/moreapps/x.bundle", true, "apps.example", 443, false},
        {"http://127.0.0.1:8765/a", true, "127.0.0.1", 8765, true},
        {"http://127.1.2.3/a", true, "127.1.2.3", 80, true},
        {"http://localhost/a", true, "localhost", 80, true},
        {"http://[::1]:9/a", true, "::1", 9, true},
        {"http://127.0.0.1.example/a", true, "127.0.0.1.example", 80, false},
        {"https://user@apps.example/a", false, "", 0, false},
        {"ftp://apps.example/a", false, "", 0, false},
        {"javascript:alert(1)", false, "", 0, false},
        {"/moreapps/x.bundle", false, "", 0, false},
        {"", false, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto parts = engine::UrlParts::Parse(c.url);
        ASSERT_EQ(parts.has_value(), c.ok);
        // Rejected addresses have no parts to compare.
        if (!parts) continue;
        EXPECT_EQ(parts->host, c.host);
        EXPECT_EQ(parts->port, c.port);
        EXPECT_EQ(parts->IsLoopback(), c.loopback);
    }
}

TEST(EngineUrlParts, PercentEncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(HttpClient::PercentEncode("MoreAppsPopup-games.playhouse_app~1"), "MoreAppsPopup-games.playhouse_app~1");
    // Encoding works on bytes: é is two bytes in UTF-8 and becomes %C3%A9. A space turns into %20,
    // not a plus sign.
    EXPECT_EQ(HttpClient::PercentEncode("a b&id=6#x/é"), "a%20b%26id%3D6%23x%2F%C3%A9");
}

} // namespace
