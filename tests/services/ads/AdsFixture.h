/*
 * Shared ground for the ad tests: a fixture that resets the ad settings around each test, builds
 * configs and units, and reads back what the local SDK wrote down. Units made through Make report
 * to one recording listener, which turns each callback into a line of text. A test can therefore
 * compare the whole sequence of reports, order included, with a single list.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/time/FrameLoop.h"
#include "services/ads/AdUnit.h"
#include "services/ads/AdUnitConfig.h"
#include "services/sdk/LocalAdsSdk.h"
#include "services/sdk/LocalAdsSettings.h"
#include "tests/services/ServicesFixture.h"

namespace adstest {

using services::AdType;

/// Writes down every report of the units, as "loaded Interstitial",
/// "failed Rewarded 3 No fill", "shown", "closed", "clicked", "reward".
class RecordingListener : public services::IAdUnitListener {
public:
    void TriggerAdLoaded(AdType t) override { calls.push_back(std::string("loaded ") + engine::EnumName(t)); }
    void TriggerAdFailedToLoad(AdType t, const services::sdk::AdError& e) override {
        // Code and message come after the format, so a comparison also checks the error that the
        // SDK gave.
        calls.push_back(std::string("failed ") + engine::EnumName(t) + " " + std::to_string(e.GetCode()) + " " +
                        e.GetMessage());
    }
    void TriggerAdClosed(AdType t) override { calls.push_back(std::string("closed ") + engine::EnumName(t)); }
    void RaiseAdShown(AdType t) override { calls.push_back(std::string("shown ") + engine::EnumName(t)); }
    void RaiseAdClicked(AdType t) override { calls.push_back(std::string("clicked ") + engine::EnumName(t)); }
    void RaiseUserEarnedReward() override { calls.push_back("reward"); }

    std::vector<std::string> calls;
};

class AdsFixture : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Runs after the base set-up, and TearDown resets again before the base tear-down, so
        // scripts, paid values and unit ids set by one test don't reach the next.
        services::sdk::LocalAdsSettings::ResetForTests();
        services::AdUnitIdSettings::ResetForTests();
    }
    void TearDown() override {
        services::sdk::LocalAdsSettings::ResetForTests();
        services::AdUnitIdSettings::ResetForTests();
        ServicesFixture::TearDown();
    }

    static services::AdUnitConfig Config(AdType type, std::string name = "unit", std::string id = "local/unit") {
        services::AdUnitConfig c;
        c.adName = std::move(name);
        c.adType = type;
        c.adUnitId = std::move(id);
        return c;
    }
    // The unit receives a plain pointer to the fixture's listener. Units held in a test body are
    // gone before the fixture is, so the pointer stays valid for them.
    std::unique_ptr<services::AdUnit> Make(const services::AdUnitConfig& config) {
        return services::AdUnit::Create(config, &listener);
    }
    // A rejected script marks the test as failed, but ASSERT_TRUE returns only from this helper
    // and the test body carries on.
    static void Script(const std::string& script) { ASSERT_TRUE(services::sdk::LocalAdsSettings::SetScript(script)); }
    /// Past one load's latency.
    static void AfterLoad() { engine::FrameLoop::RunSeconds(0.6f); }
    static services::sdk::LocalAdsSdk& Sdk() { return *services::sdk::LocalAdsSdk::Current(); }

    // Reads the file again on each call and keeps its order, so a result taken earlier doesn't
    // grow with later records.
    std::vector<servicestest::json> AdRecords(const std::string& kind) const {
        std::vector<servicestest::json> out;
        for (const auto& r : servicestest::ReadLines(dir / services::sdk::AdsFile))
            if (r["kind"] == kind) out.push_back(r);
        return out;
    }

    RecordingListener listener;
};

} // namespace adstest
