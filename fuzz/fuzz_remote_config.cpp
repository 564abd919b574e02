// Remote configuration: the server's values fetched, activated and read back
// into GameConfig by the analytics manager, then every key read as text and
// as a number the way the game asks for them.
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/time/FrameLoop.h"
#include "fuzz/FuzzSupport.h"
#include "services/SDKManager.h"
#include "services/ads/AdsConsentController.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/GameConfig.h"
#include "services/sdk/LocalSdkSettings.h"
#include "services/sdk/ServiceClients.h"

using services::FirebaseManager;
using services::GameConfig;

namespace {

// Both ends belong to the range: for {5, 10}, 5 and 10 pass while 4 and 11 fail.
bool Within(int value, std::pair<int, int> range) { return value >= range.first && value <= range.second; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Lies under the root and is overwritten for each input.
    const auto server = fuzzsupport::Root() / "server.json";
    fuzzsupport::WriteFile(server, data, size);
    // These are asked for even when the input is not JSON.
    std::vector<std::string> keys{"CountDownTime", "InReview", "missing"};
    // With exceptions off, bad text gives a discarded value, which is not an object, so no keys
    // are added.
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_object())
        for (const auto& [key, value] : doc.items()) keys.push_back(key);

    engine::LogCapture quiet(fuzzsupport::Echo());
    // Each path is set after the reset of its own class, so that the reset cannot undo it. All of
    // this comes before the manager exists.
    engine::Application::ResetForTests();
    engine::Application::SetDataDir(fuzzsupport::UserDir().string());
    GameConfig::ResetForTests();
    services::sdk::LocalSdkSettings::ResetForTests();
    services::sdk::LocalSdkSettings::remoteConfigFile = server.string();
    FirebaseManager::ResetForTests();
    services::AdsConsentController::ResetForTests();
    services::SDKManager::ResetForTests();
    {
        // Lives only inside this block, so it is gone before the user folder is cleared.
        engine::World world;
        FirebaseManager* manager = FirebaseManager::Instance();
        engine::FrameLoop::RunSeconds(1.5f); // past the check, defaults, fetch and activation
        for (const auto& key : keys) {
            // The results are dropped: reading any key must merely not crash.
            manager->GetRemoteConfigString(key);
            manager->GetRemoteConfigInt(key);
            // Asks for all three conversions whatever the value holds, so text is also read as a
            // number and a flag.
            const auto value = services::sdk::ServiceClients::Current().remoteConfig().GetValue(key);
            value.AsBool();
            value.AsLong();
            value.AsString();
        }
        // Whatever the server sent, the activated settings must lie inside the ranges the manager
        // declares.
        if (!Within(GameConfig::CountDownTime, FirebaseManager::CountDownTimeRange) ||
            !Within(GameConfig::MaxRetryLoadAd, FirebaseManager::MaxRetryLoadAdRange) ||
            !Within(GameConfig::AdDurationNativeCollapse, FirebaseManager::AdDurationNativeCollapseRange))
            std::abort();
    }
    fuzzsupport::Clear(fuzzsupport::UserDir());
    return 0;
}
