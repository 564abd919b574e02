/*
 * Exercises the string settings that steer the local SDK clients: a key and a value go through
 * RunnerSettings::Apply, and the test then looks at the LocalSdkSettings statics or the recorded
 * analytics events. Because those statics are shared, SetUp registers the keys and resets the
 * settings before a test body starts. A last test feeds the repository's own remote config file to
 * a started manager and compares GameConfig before and after.
 */
#include <functional>
#include <string>

#include "engine/platform/RunnerSettings.h"
#include "engine/time/FrameLoop.h"
#include "services/ServiceRegistration.h"
#include "tests/services/ServicesFixture.h"

using namespace servicestest;
using engine::RunnerSettings;
using services::sdk::DependencyStatus;
using services::sdk::LocalSdkSettings;
using services::sdk::TaskOutcome;

namespace {

class ServicesSettings : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        services::RegisterServiceSettings();
        // Comes after the base SetUp, which stores a server.json path, so these tests begin from
        // reset settings instead of that path.
        LocalSdkSettings::ResetForTests();
    }
};

TEST_F(ServicesSettings, ValuesAreTakenOrRejectedLeavingTheSettingAsItWas) {
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
        // The closure reads the statics when it is called, after Apply, not when the table is
        // built.
        std::function<bool()> holds; // what must be true afterwards
    };
    auto status = [](DependencyStatus s) { return [s] { return LocalSdkSettings::dependencyStatus == s; }; };
    auto fetch = [](TaskOutcome o, double seconds) {
        return [o, seconds] { return LocalSdkSettings::fetchOutcome == o && LocalSdkSettings::fetchSeconds == seconds; };
    };
    // The rows depend on their order, because a rejected row expects the state the row before it
    // left. "-1" must still find the Failed outcome set by "fail", and "soon" must still find 2.5
    // seconds.
    const Case cases[] = {
        {"analytics.status", "missing", true, status(DependencyStatus::UnavailableMissing)},
        {"analytics.status", "bogus", false, status(DependencyStatus::UnavailableMissing)},
        {"analytics.status", "UnavailablePermission", true, status(DependencyStatus::UnavailablePermission)},
        {"analytics.status", "Available", true, status(DependencyStatus::Available)},
        {"remoteConfig.fetch", "fail", true, fetch(TaskOutcome::Failed, LocalSdkSettings::FetchSeconds)},
        {"remoteConfig.fetch", "-1", false, fetch(TaskOutcome::Failed, LocalSdkSettings::FetchSeconds)},
        {"remoteConfig.fetch", "2.5", true, fetch(TaskOutcome::Succeeded, 2.5)},
        {"remoteConfig.fetch", "soon", false, fetch(TaskOutcome::Succeeded, 2.5)},
        {"remoteConfig.fetch", "slow", true, fetch(TaskOutcome::Succeeded, LocalSdkSettings::SlowFetchSeconds)},
        {"remoteConfig.fetch", "cancel", true, fetch(TaskOutcome::Cancelled, LocalSdkSettings::FetchSeconds)},
        {"remoteConfig.fetch", "ok", true, fetch(TaskOutcome::Succeeded, LocalSdkSettings::FetchSeconds)},
        {"remoteConfig", "/tmp/other.json", true, [] { return LocalSdkSettings::RemoteConfigPath() == "/tmp/other.json"; }},
        {"remoteConfig", "", true, [] { return LocalSdkSettings::RemoteConfigPath().ends_with("/config/remote_config.json"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        EXPECT_EQ(RunnerSettings::Apply(c.key, c.value), c.accepted);
        EXPECT_TRUE(c.holds());
    }
}

TEST_F(ServicesSettings, AnalyticsEventNeedsARunningManager) {
    // No manager has been started yet, so the event is refused rather than kept for later.
    EXPECT_FALSE(RunnerSettings::Apply("analytics.event", "go_to_custom"));
    ServerValues("{}");
    services::FirebaseManager* m = StartManager();
    engine::FrameLoop::RunSeconds(1);
    EXPECT_TRUE(RunnerSettings::Apply("analytics.event", "go_to_custom"));
    // An empty name is refused as well, and the list below shows that it left no event behind.
    EXPECT_FALSE(RunnerSettings::Apply("analytics.event", ""));
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"go_to_custom"}));
    EXPECT_EQ(m->QueuedEventCount(), 0u);
}

TEST_F(ServicesSettings, TheShippedServerValuesAreTheCompiledDefaults) {
    // The default file must not change the game by being there.
    LocalSdkSettings::remoteConfigFile = std::string(std::getenv("PLAYHOUSE_SOURCE_DIR")) + "/data/config/remote_config.json";
    // Taken before the manager starts, so it holds the values GameConfig has without any fetch.
    const ConfigSnapshot before;
    services::FirebaseManager* m = StartManager();
    engine::FrameLoop::RunSeconds(2);
    // Without a finished fetch the comparison below would pass without proving anything.
    ASSERT_TRUE(m->IsRemoteConfigFetched());
    EXPECT_EQ(ConfigSnapshot(), before);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

} // namespace
