/*
 * Runs the real headless binary as a child process with a scripted timeline, then judges it by
 * what it leaves behind: the event file, the log and a state dump. The script fires analytics
 * events before start-up is done, while offline and after reconnecting, and the test checks their
 * order and send times. Inputs and outputs share one temporary folder, so the files must be
 * written before the command starts.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/services/ServicesFixture.h"

using namespace servicestest;

namespace {

TEST(ServicesEndToEnd, TheBinaryQueuesOfflineEventsAndSendsThemInOrderOnceBackOnline) {
    testsupport::TempDir out;
    // One value is accepted and one is out of range, so the log can be checked for the range
    // message while the fetch still succeeds.
    std::string server = out.Write("server.json", R"({"AdDurationNativeCollapse": 40, "CountDownTime": 9999})");
    std::string dump = out / "dump.json";
    // The waits add up to the times used below: offline at 0.1 + 1.5 = 1.6 s, online again at 1.6
    // + 6 = 7.6 s, and the last event at 7.6 + 5 = 12.6 s.
    json steps = json::array({
        json{{"wait", 0.1}},
        json{{"set", {{"analytics.event", "before_ready_1"}}}},
        json{{"set", {{"analytics.event", "before_ready_2"}}}},
        json{{"wait", 1.5}},
        json{{"set", {{"reachability", "none"}}}},
        json{{"set", {{"analytics.event", "offline_1"}}}},
        json{{"set", {{"analytics.event", "offline_2"}}}},
        json{{"wait", 6}},
        json{{"set", {{"reachability", "lan"}}}},
        json{{"wait", 5}},
        json{{"set", {{"analytics.event", "online_again"}}}},
        json{{"dump", dump}},
    });
    std::string script = out.Write("script.json", json{{"steps", steps}}.dump());
    std::string data = out / "data";
    std::string logFile = out / "run.log";
    std::string command = std::string(PLAYHOUSE_BINARY_DIR) + "/playhouse --headless --set families=off --script " + script +
                          " --set remoteConfig=" + server + " --set dataDir=" + data + " >" + logFile + " 2>&1";
    // The call blocks until the binary exits, so its files are complete when read; on failure its
    // log becomes the message.
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::ReadFile(logFile);

    // The no-internet popup's own events are checked with the popup.
    auto events = ReadLines(data + "/events.jsonl");
    std::erase_if(events, [](const json& e) { return e["event"].get<std::string>().starts_with("internet_"); });
    std::vector<std::string> names;
    for (const json& e : events) names.push_back(e["event"]);
    // The loading screen hands over at 5 s, offline, with the opening
    // interstitial (loaded while online); its show and close wait in the queue too.
    EXPECT_EQ(names, (std::vector<std::string>{"before_ready_1", "before_ready_2", "offline_1", "offline_2",
                                               "ad_interstitialopen__show", "ad_inter_open_show", "online_again"}));
    // Offline events left after the network came back (at 7.6 s), within 5 s.
    ASSERT_EQ(events.size(), 7u);
    // Indexes 2 to 5 are the two offline events and the two ad events, all queued before the
    // reconnect.
    for (int i : {2, 3, 4, 5}) {
        EXPECT_GT(events[i]["time"].get<double>(), 7.6);
        EXPECT_LE(events[i]["time"].get<double>(), 12.6 + 1e-3);
    }

    const std::string run = testsupport::ReadFile(logFile);
    EXPECT_NE(run.find("✅ Remote Config Fetched and Activated."), std::string::npos) << run;
    EXPECT_NE(run.find("\"CountDownTime\" is outside"), std::string::npos) << run;
    json state = json::parse(testsupport::ReadFile(dump));
    // Guards the nested loops, which would check nothing if the dump held no FirebaseManager.
    bool found = false;
    for (const json& scene : state["scenes"])
        for (const json& object : scene["objects"])
            for (const json& c : object["components"])
                if (c["type"] == "FirebaseManager") {
                    found = true;
                    EXPECT_EQ(c["fields"]["isFirebaseReady"], true);
                    EXPECT_EQ(c["fields"]["isRemoteConfigFetched"], true);
                }
    EXPECT_TRUE(found);
}

} // namespace
