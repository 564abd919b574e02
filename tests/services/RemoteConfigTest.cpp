/*
 * Follows remote values from the server file through FirebaseManager into the static GameConfig
 * fields. The chain is fixed: dependency check, defaults, fetch, activation, then a read-back that
 * copies accepted values into the fields. The tests break it at different links and compare
 * ConfigSnapshot objects to show that the fields stayed as they were. Most use the local clients
 * and simulated time; the last uses fakes to release each step by hand. GameConfig and the manager
 * hold static state, so tests that loop over cases renew the world and reset the manager for each
 * row.
 */
#include <memory>
#include <string>

#include "engine/time/FrameLoop.h"
#include "services/sdk/LocalRemoteConfigClient.h"
#include "tests/services/ServicesFixture.h"

using namespace servicestest;
using engine::LogLevel;
using services::FirebaseManager;
using services::GameConfig;

namespace {

const char* const kFetchFailed = "❌ Failed to fetch remote config.";
const char* const kActivated = "✅ Remote Config Fetched and Activated.";

class ServicesRemoteConfig : public ServicesFixture {
protected:
    /// Starts the manager with the local clients and runs past activation.
    FirebaseManager* StartAndSettle(float seconds = 2) {
        // Two seconds are enough for the local clients to get through activation. Tests of slow or
        // failing fetches pass a longer time, so that a late answer would still be noticed.
        FirebaseManager* m = StartManager();
        engine::FrameLoop::RunSeconds(seconds);
        return m;
    }
};

TEST_F(ServicesRemoteConfig, FirstStartOfflineKeepsEveryDefault) {
    // These values differ from the compiled ones, so any that slipped through would show in the
    // snapshot.
    ServerValues(R"({"InReview": true, "IsRequireInternet": false, "CountDownTime": 20})");
    Offline();
    // A snapshot copies the fields when it is constructed, so this one must be made before the
    // manager starts.
    const ConfigSnapshot before;
    FirebaseManager* m = StartAndSettle(30);
    EXPECT_TRUE(log.Contains(LogLevel::Error, kFetchFailed));
    EXPECT_FALSE(m->IsRemoteConfigFetched());
    EXPECT_EQ(ConfigSnapshot(), before);
    EXPECT_FALSE(GameConfig::InReview);
    EXPECT_TRUE(GameConfig::IsRequireInternet) << "the network popup stays active";
    // The two getters report the missing configuration differently: the string getter returns no
    // value, the integer getter returns 0.
    EXPECT_EQ(m->GetRemoteConfigString("CountDownTime"), std::nullopt);
    EXPECT_EQ(m->GetRemoteConfigInt("CountDownTime"), 0);
}

TEST_F(ServicesRemoteConfig, EveryReadBackKeyIsCopiedAndRegisteredOnlyKeysAreNot) {
    ServerValues(R"({"IsRequireInternet": false, "IsRetryLoadAds": true, "AdDurationNativeCollapse": 25,
                     "UseBannerNative": true, "InReview": true, "MaxRetryLoadAd": 5, "CountDownTime": 12,
                     "ShowAdsCloseWindows": false, "ShowAdsDock": false, "ShowAdsDrag": false, "AdDuration": 99})");
    FirebaseManager* m = StartAndSettle();
    ASSERT_TRUE(m->IsRemoteConfigFetched());
    EXPECT_TRUE(log.Contains(LogLevel::Info, kActivated));
    EXPECT_FALSE(GameConfig::IsRequireInternet);
    EXPECT_TRUE(GameConfig::IsRetryLoadAds);
    EXPECT_EQ(GameConfig::AdDurationNativeCollapse, 25);
    EXPECT_TRUE(GameConfig::UseBannerNative);
    EXPECT_TRUE(GameConfig::InReview);
    EXPECT_EQ(GameConfig::MaxRetryLoadAd, 5);
    EXPECT_EQ(GameConfig::CountDownTime, 12);
    // The server said false and the client holds it, but these stay as compiled.
    EXPECT_EQ(m->GetRemoteConfigString("ShowAdsDock"), "false");
    EXPECT_TRUE(GameConfig::ShowAdsDock);
    EXPECT_TRUE(GameConfig::ShowAdsCloseWindows);
    EXPECT_TRUE(GameConfig::ShowAdsDrag);
    EXPECT_EQ(GameConfig::AdDuration, 30) << "not a remote key";
    // The keys that are registered but not copied back, and the unknown AdDuration, are passed
    // over without a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ServicesRemoteConfig, OneServerKeyChangesOnlyItsField) {
    ServerValues(R"({"AdDurationNativeCollapse": 40})");
    // Taken before the start and then edited in one field, so the comparison also catches a change
    // to a field the server never mentioned.
    ConfigSnapshot expected;
    expected.AdDurationNativeCollapse = 40;
    StartAndSettle();
    EXPECT_EQ(ConfigSnapshot(), expected);
}

TEST_F(ServicesRemoteConfig, GettersAnswerNothingBeforeActivation) {
    ServerValues(R"({"CountDownTime": 12})");
    FirebaseManager* m = StartManager();
    engine::FrameLoop::RunSeconds(0.5f); // ready and fetching, not yet activated
    ASSERT_TRUE(m->IsFirebaseReady());
    // The getter gives 0 and not the compiled 10, because it does not fall back on GameConfig
    // before activation.
    EXPECT_EQ(m->GetRemoteConfigInt("CountDownTime"), 0);
    EXPECT_EQ(GameConfig::CountDownTime, 10);
    EXPECT_EQ(m->GetRemoteConfigString("CountDownTime"), std::nullopt);

    engine::FrameLoop::RunSeconds(1.5f);
    ASSERT_TRUE(m->IsRemoteConfigFetched());
    EXPECT_EQ(m->GetRemoteConfigInt("CountDownTime"), 12);
    EXPECT_EQ(m->GetRemoteConfigString("CountDownTime"), "12");
    EXPECT_EQ(m->GetRemoteConfigInt("MaxRetryLoadAd"), 3) << "the registered default";
    EXPECT_EQ(m->GetRemoteConfigInt("NoSuchKey"), 0);
    // After activation an unknown key reads as an empty string, whereas before it there is no
    // value at all. A caller can therefore tell "not ready" from "no such key".
    EXPECT_EQ(m->GetRemoteConfigString("NoSuchKey"), "");
}

TEST_F(ServicesRemoteConfig, UnreadableOrUnsaneValuesKeepTheFieldAndNameTheKey) {
    // One of the two field pointers is null; the other names the field the key is copied to and so
    // selects the checks that apply.
    struct Case {
        const char* key;
        const char* value;
        int* intField;
        bool* boolField;
        bool accepted;
    };
    // The rows probe type and range. A bool accepts the text "TRUE" but not the number 0.
    // CountDownTime takes 0 and the text "60", and refuses -5, 9999 and 2.5; 5000000000 would not
    // even fit a 32-bit int. For MaxRetryLoadAd 11 is refused, as are 601 and -1 for
    // AdDurationNativeCollapse.
    const Case cases[] = {
        {"InReview", "\"yes\"", nullptr, &GameConfig::InReview, false},
        {"IsRequireInternet", "0", nullptr, &GameConfig::IsRequireInternet, false},
        {"UseBannerNative", "\"TRUE\"", nullptr, &GameConfig::UseBannerNative, true},
        {"CountDownTime", "-5", &GameConfig::CountDownTime, nullptr, false},
        {"CountDownTime", "9999", &GameConfig::CountDownTime, nullptr, false},
        {"CountDownTime", "5000000000", &GameConfig::CountDownTime, nullptr, false},
        {"CountDownTime", "\"ten\"", &GameConfig::CountDownTime, nullptr, false},
        {"CountDownTime", "2.5", &GameConfig::CountDownTime, nullptr, false},
        {"CountDownTime", "0", &GameConfig::CountDownTime, nullptr, true},
        {"CountDownTime", "\"60\"", &GameConfig::CountDownTime, nullptr, true},
        {"MaxRetryLoadAd", "11", &GameConfig::MaxRetryLoadAd, nullptr, false},
        {"AdDurationNativeCollapse", "601", &GameConfig::AdDurationNativeCollapse, nullptr, false},
        {"AdDurationNativeCollapse", "-1", &GameConfig::AdDurationNativeCollapse, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // Each row needs its own world, and the static state has to be reset before the manager
        // starts, or the previous row's values would pass for this row's.
        engine::World fresh;
        FirebaseManager::ResetForTests();
        GameConfig::ResetForTests();
        log.Clear();
        // A sound neighbour in the same answer must still arrive.
        const std::string neighbour = std::string(c.key) == "IsRetryLoadAds" ? "UseBannerNative" : "IsRetryLoadAds";
        // For the row with the text 60 this writes {"CountDownTime": "60", "IsRetryLoadAds":
        // true}.
        ServerValues("{\"" + std::string(c.key) + "\": " + c.value + ", \"" + neighbour + "\": true}");
        // Read after the reset and before the start, so it holds the compiled value that a refused
        // row must keep.
        const int intBefore = c.intField ? *c.intField : 0;
        const bool boolBefore = c.boolField ? *c.boolField : false;
        StartAndSettle();
        if (c.intField && c.accepted) {
            const json sent = json::parse(c.value);
            // An accepted number may have been sent as text, so the expected value is worked out
            // from either form: "60" gives 60 and 0 gives 0.
            EXPECT_EQ(*c.intField, sent.is_string() ? std::stoi(sent.get<std::string>()) : sent.get<int>());
        } else if (c.intField) {
            EXPECT_EQ(*c.intField, intBefore);
        }
        if (c.boolField) {
            // An accepted bool is expected to flip, so an accepting row must send the opposite of
            // the default, as UseBannerNative does with false to "TRUE".
            EXPECT_EQ(*c.boolField, c.accepted ? !boolBefore : boolBefore);
        }
        // The key is searched for with its quotes, as the warning prints it. A refused value warns
        // exactly once, an accepted one not at all.
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("\"") + c.key + "\""), c.accepted ? 0 : 1);
        EXPECT_TRUE(neighbour == "UseBannerNative" ? GameConfig::UseBannerNative : GameConfig::IsRetryLoadAds);
    }
}

TEST_F(ServicesRemoteConfig, AFailedFetchLogsOnceAndChangesNothing) {
    struct Case {
        const char* name;
        const char* file; // null: no file
        const char* fetch;
    };
    const Case cases[] = {
        {"missing file", nullptr, "ok"},
        {"malformed file", "{\"CountDownTime\": 20", "ok"},
        {"server fails", R"({"CountDownTime": 20})", "fail"},
        {"fetch cancelled", R"({"CountDownTime": 20})", "cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World fresh;
        FirebaseManager::ResetForTests();
        log.Clear();
        // Removed each time, or the missing-file row could find a file left by the fixture or
        // another row.
        std::filesystem::remove(dir / "server.json");
        if (c.file) ServerValues(c.file);
        ASSERT_TRUE(services::sdk::LocalSdkSettings::SetFetch(c.fetch));
        // Taken anew in each row, because GameConfig is not reset in this loop.
        const ConfigSnapshot before;
        FirebaseManager* m = StartAndSettle(12);
        // Exactly one error within 12 seconds: a failed fetch is not reported again in that time.
        EXPECT_EQ(log.Count(LogLevel::Error, kFetchFailed), 1);
        EXPECT_FALSE(log.Contains(LogLevel::Info, kActivated));
        EXPECT_FALSE(m->IsRemoteConfigFetched());
        EXPECT_EQ(ConfigSnapshot(), before);
    }
}

TEST_F(ServicesRemoteConfig, ASlowFetchCountsFromTheNextReadOn) {
    ServerValues(R"({"CountDownTime": 20})");
    ASSERT_TRUE(services::sdk::LocalSdkSettings::SetFetch("slow"));
    FirebaseManager* m = StartAndSettle(5);
    EXPECT_FALSE(m->IsRemoteConfigFetched());
    EXPECT_EQ(GameConfig::CountDownTime, 10);
    engine::FrameLoop::RunSeconds(6);
    // The fetch that was still open at 5 s has completed by 11 s, and the field changes in the
    // running game without a restart.
    EXPECT_TRUE(m->IsRemoteConfigFetched());
    EXPECT_EQ(GameConfig::CountDownTime, 20);
}

TEST_F(ServicesRemoteConfig, AnUnavailableClientNeverFetches) {
    ServerValues(R"({"CountDownTime": 20})");
    services::sdk::LocalSdkSettings::dependencyStatus = services::sdk::DependencyStatus::UnavailableMissing;
    FirebaseManager* m = StartAndSettle(12);
    EXPECT_EQ(log.Count(LogLevel::Error, "❌ Failed to initialize Firebase."), 1);
    auto* client = dynamic_cast<services::sdk::LocalRemoteConfigClient*>(&services::sdk::ServiceClients::Current().remoteConfig());
    // The pointer cast gives null when another client is installed, so it is checked before
    // fetchCount is called.
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->fetchCount(), 0);
    EXPECT_EQ(GameConfig::CountDownTime, 10);
    EXPECT_EQ(m->GetRemoteConfigInt("CountDownTime"), 0);
}

TEST_F(ServicesRemoteConfig, DefaultsAreTheCurrentValuesInOrderAndActivationIsNotLookedAt) {
    auto journal = std::make_shared<Journal>();
    auto analytics = std::make_shared<FakeAnalytics>(journal);
    auto remote = std::make_shared<FakeRemoteConfig>(journal);
    services::sdk::ServiceClients::Current().Install(std::shared_ptr<services::sdk::IAnalyticsClient>(analytics));
    services::sdk::ServiceClients::Current().Install(std::shared_ptr<services::sdk::IRemoteConfigClient>(remote));
    // Changed before the start, so the registered defaults show where they come from: the fields
    // as they stand (7 and false), not the compiled 10 and true.
    GameConfig::CountDownTime = 7;
    GameConfig::ShowAdsDrag = false;

    FirebaseManager* m = StartManager();
    analytics->CompleteCheck(services::sdk::DependencyStatus::Available);
    const std::vector<std::pair<std::string, services::sdk::RemoteConfigDefault>> want = {
        {"IsRequireInternet", true},       {"ShowAdsCloseWindows", true},
        {"ShowAdsDock", true},             {"ShowAdsDrag", false},
        {"IsRetryLoadAds", false},         {"AdDurationNativeCollapse", std::int64_t{15}},
        {"UseBannerNative", false},        {"MaxRetryLoadAd", std::int64_t{3}},
        {"CountDownTime", std::int64_t{7}}, {"InReview", false},
    };
    // Comparing vectors of pairs checks the order of registration and the type of each default
    // along with its value.
    EXPECT_EQ(remote->defaults, want);

    // The fetch waits for the defaults, activation for the fetch.
    ASSERT_FALSE(remote->pendingFetch);
    // The fake keeps each callback until the test calls it. Reporting failure here shows that the
    // fetch waits for the defaults step to end, not for it to succeed.
    remote->pendingDefaults(services::sdk::TaskOutcome::Failed);
    ASSERT_TRUE(remote->pendingFetch);
    remote->values["CountDownTime"] = 30;
    remote->pendingFetch(services::sdk::TaskOutcome::Succeeded);
    ASSERT_TRUE(remote->pendingActivate);
    // Cleared so that the list below holds nothing but the reads made after activation.
    journal->calls.clear();
    // False means that nothing new was activated. The manager still marks the configuration as
    // fetched and reads the values, so 30 arrives.
    remote->pendingActivate(false);
    EXPECT_TRUE(m->IsRemoteConfigFetched());
    EXPECT_EQ(GameConfig::CountDownTime, 30);
    // Seven reads against ten registered defaults: the three ShowAds keys are registered but not
    // read back.
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"get IsRequireInternet", "get IsRetryLoadAds",
                                                        "get AdDurationNativeCollapse", "get UseBannerNative",
                                                        "get InReview", "get MaxRetryLoadAd", "get CountDownTime"}));
}

} // namespace
