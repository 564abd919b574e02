/*
 * Tests the local remote-config client directly, without FirebaseManager, along with the value
 * type it returns. A value passes through three stages: fetched from the server file, activated,
 * then readable through GetValue, with registered defaults filling the gaps. Answers come through
 * callbacks while the frame loop runs, so the fixture's helpers start a call, run simulated time
 * and hand back what arrived.
 */
#include <memory>
#include <optional>
#include <string>

#include "services/sdk/LocalRemoteConfigClient.h"
#include "services/sdk/RemoteConfigValue.h"
#include "engine/time/FrameLoop.h"
#include "tests/services/ServicesFixture.h"

using namespace services::sdk;
using servicestest::json;

namespace {

TEST(ServicesRemoteConfigValue, ReadsEachTypeOrSaysItCannot) {
    struct Case {
        const char* json;
        std::optional<bool> asBool;
        std::optional<std::int64_t> asLong;
        const char* asString;
    };
    // Readings are strict. The text "FALSE" counts as a bool whatever its case, but the number 1
    // does not. "17" is a number, while "17s" is not read as far as it goes. 18446744073709551615
    // is too large for a signed 64-bit integer, so AsLong gives nothing and AsString still gives
    // the digits.
    const Case cases[] = {
        {"true", true, std::nullopt, "true"},
        {"\"FALSE\"", false, std::nullopt, "FALSE"},
        {"\"yes\"", std::nullopt, std::nullopt, "yes"},
        {"1", std::nullopt, 1, "1"},
        {"-42", std::nullopt, -42, "-42"},
        {"\"17\"", std::nullopt, 17, "17"},
        {"\"17s\"", std::nullopt, std::nullopt, "17s"},
        {"2.5", std::nullopt, std::nullopt, "2.5"},
        {"9223372036854775807", std::nullopt, INT64_MAX, "9223372036854775807"},
        {"18446744073709551615", std::nullopt, std::nullopt, "18446744073709551615"},
        {"null", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        RemoteConfigValue v(json::parse(c.json), ValueSource::Remote);
        EXPECT_EQ(v.AsBool(), c.asBool);
        EXPECT_EQ(v.AsLong(), c.asLong);
        EXPECT_EQ(v.AsString(), c.asString);
    }
    EXPECT_EQ(RemoteConfigValue().source(), ValueSource::Static);
    EXPECT_EQ(RemoteConfigValue().AsString(), "");
}

class ServicesLocalRemoteConfig : public servicestest::ServicesFixture {
protected:
    std::shared_ptr<LocalRemoteConfigClient> client = std::make_shared<LocalRemoteConfigClient>();

    // An empty result means that the callback did not run within the 11 seconds, which differs
    // from a reported failure. The callback writes to a local variable, so it must not arrive
    // after the return.
    std::optional<TaskOutcome> FetchNow(double expiry = 0) {
        std::optional<TaskOutcome> outcome;
        client->Fetch(expiry, [&](TaskOutcome o) { outcome = o; });
        engine::FrameLoop::RunSeconds(11);
        return outcome;
    }
    std::optional<bool> ActivateNow() {
        // The bool inside says whether the activation brought in anything new; empty means no
        // answer came.
        std::optional<bool> result;
        client->Activate([&](bool r) { result = r; });
        engine::FrameLoop::RunSeconds(0.2f);
        return result;
    }
};

TEST_F(ServicesLocalRemoteConfig, ServerValuesCountOnlyOnceActivatedAndDefaultsFillTheRest) {
    ServerValues(R"({"CountDownTime": 20})");
    client->SetDefaults({{"CountDownTime", std::int64_t{10}}, {"InReview", false}}, [](TaskOutcome) {});
    EXPECT_EQ(FetchNow(), TaskOutcome::Succeeded);
    // The fetch has succeeded, yet the registered 10 still answers: fetched values wait apart
    // until activation.
    EXPECT_EQ(client->GetValue("CountDownTime").AsLong(), 10) << "fetched, not yet active";
    EXPECT_EQ(ActivateNow(), true);
    EXPECT_EQ(client->GetValue("CountDownTime").AsLong(), 20);
    EXPECT_EQ(client->GetValue("CountDownTime").source(), ValueSource::Remote);
    EXPECT_EQ(client->GetValue("InReview").source(), ValueSource::Default);
    // A key that neither the server nor the defaults know still returns a value, marked Static.
    EXPECT_EQ(client->GetValue("Nobody").source(), ValueSource::Static);
    EXPECT_EQ(ActivateNow(), false) << "nothing new to activate";
}

TEST_F(ServicesLocalRemoteConfig, FetchFailsForEveryBadServer) {
    struct Case {
        const char* name;
        const char* file; // null: no file
        const char* fetch;
        bool offline;
        TaskOutcome expected;
    };
    const Case cases[] = {
        {"missing file", nullptr, "ok", false, TaskOutcome::Failed},
        {"malformed file", "{\"CountDownTime\": ", "ok", false, TaskOutcome::Failed},
        {"not an object", "[1, 2]", "ok", false, TaskOutcome::Failed},
        {"told to fail", "{}", "fail", false, TaskOutcome::Failed},
        {"told to cancel", "{}", "cancel", false, TaskOutcome::Cancelled},
        {"offline", "{}", "ok", true, TaskOutcome::Failed},
        {"fine", "{}", "ok", false, TaskOutcome::Succeeded},
    };
    // One client serves all the rows, so each row sets the file, the fetch mode and the network
    // anew. The final row succeeds, which shows that earlier failures leave nothing behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "server.json");
        if (c.file) ServerValues(c.file);
        ASSERT_TRUE(LocalSdkSettings::SetFetch(c.fetch));
        if (c.offline) Offline();
        else Online();
        EXPECT_EQ(FetchNow(), c.expected);
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not valid JSON"));
}

TEST_F(ServicesLocalRemoteConfig, FetchTakesItsConfiguredTimeAndHonoursCacheExpiry) {
    ServerValues("{}");
    ASSERT_TRUE(LocalSdkSettings::SetFetch("2"));
    std::optional<TaskOutcome> outcome;
    client->Fetch(0, [&](TaskOutcome o) { outcome = o; });
    // The configured two seconds are bracketed: no answer at 1.9 s, an answer by 2.1 s.
    engine::FrameLoop::RunSeconds(1.9f);
    EXPECT_FALSE(outcome);
    engine::FrameLoop::RunSeconds(0.2f);
    EXPECT_EQ(outcome, TaskOutcome::Succeeded);
    EXPECT_EQ(client->fetchCount(), 1);

    // The last fetch is seconds old, well within 3600, so this succeeds from the cache and the
    // server count stays at 1.
    EXPECT_EQ(FetchNow(3600), TaskOutcome::Succeeded);
    EXPECT_EQ(client->fetchCount(), 1) << "a cached answer within the expiry";
    EXPECT_EQ(FetchNow(0), TaskOutcome::Succeeded);
    EXPECT_EQ(client->fetchCount(), 2) << "zero expiry always asks the server";
}

} // namespace
