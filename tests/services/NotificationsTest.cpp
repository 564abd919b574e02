/*
 * Runs notifications and push messages against the local clients and reads the results back from
 * the log and a file of JSON records. For notifications, a test fills NotificationData, has the
 * manager schedule it, lets simulated seconds pass and compares the "due" records with the
 * expected times. The clock is pinned, so the dates in log lines are exact. The push tests bring
 * FirebaseManager to readiness first, because topic subscription and the token arrive during that
 * start-up. They also check that message contents stay out of the log.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "services/notifications/NotificationManager.h"
#include "services/sdk/LocalClock.h"
#include "services/sdk/LocalNotificationScheduler.h"
#include "services/sdk/LocalPushClient.h"
#include "tests/services/ServicesFixture.h"

using engine::FrameLoop;
using engine::LogLevel;
using services::NotificationData;
using services::NotificationManager;
using servicestest::json;

namespace {

/// A notification manager in the scene, on the local scheduler, the local
/// clock pinned to one morning.
class ServicesNotifications : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Log lines print absolute times such as 08:00:10, so the start must be fixed before
        // anything is scheduled.
        ASSERT_TRUE(services::sdk::LocalClock::SetStart("2026-05-01T08:00:00"));
        data = std::make_unique<NotificationData>();
    }
    void TearDown() override {
        // The pinned start is held by the class, not by this fixture, and would carry over into
        // later tests.
        services::sdk::LocalClock::ResetForTests();
        ServicesFixture::TearDown();
    }

    NotificationManager* StartNotifications(bool withData = true) {
        // The batch spans both the creation of the component and the assignment of its data. The
        // frame after EndBatch completes start-up, so the channel is registered when this returns.
        world.BeginBatch();
        auto* manager = engine::GameObject::Create("Notifications")->AddComponent<NotificationManager>();
        if (withData) manager->notificationData = data.get();
        world.EndBatch();
        FrameLoop::Run(1);
        return manager;
    }
    std::vector<json> Records(const std::string& kind) const {
        std::vector<json> out;
        // The file is read afresh on each call, so the result shows the records written so far, in
        // file order.
        for (const json& r : servicestest::ReadLines(dir / services::sdk::NotificationsFile))
            if (r["kind"] == kind) out.push_back(r);
        return out;
    }
    /// The run times at which notification `id` fell due.
    std::vector<double> DueTimes(int id) const {
        // These count from the start of the run, not from scheduling; a caller that wants a delay
        // subtracts its own starting time.
        std::vector<double> times;
        for (const json& r : Records("due"))
            if (r["id"] == id) times.push_back(r["time"].get<double>());
        return times;
    }

    std::unique_ptr<NotificationData> data;
};

TEST_F(ServicesNotifications, TheManagerRegistersItsChannelOnce) {
    StartNotifications();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Android Notification Channel initialized."));
    const auto channels = Records("channel");
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0]["id"], "default_channel");
    EXPECT_EQ(channels[0]["name"], "Default Channel");
    EXPECT_EQ(channels[0]["description"], "Generic notifications");
    EXPECT_EQ(channels[0]["importance"], 4);
}

// One row of the schedule table. Delay and interval are in seconds; the interval matters only when
// repeat is set, so the one-off rows carry an unused 60.
struct ScheduleCase {
    const char* name;
    float delay;
    bool repeat;
    float interval;
    const char* logLine;
    std::vector<double> due; ///< run seconds after scheduling, within 199.5 s
};

class ServicesNotificationSchedule : public ServicesNotifications,
                                     public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(ServicesNotificationSchedule, EachItemFallsDueAtItsTimeAndRepeatsOnlyWhenAsked) {
    const ScheduleCase& c = GetParam();
    NotificationManager* manager = StartNotifications();
    data->AddNotification("Playtime!", "Come and play", c.delay, c.repeat, c.interval);
    // Start-up has already used a frame, so the due times are measured from here and not from
    // zero.
    const double scheduledAt = engine::Time::unscaledTimeAsDouble();
    manager->ScheduleNotificationsFromData();
    EXPECT_TRUE(log.Contains(LogLevel::Info, c.logLine)) << c.logLine;
    // logLine matches part of a message, so for a one-off row it would also match a line with a
    // repeat suffix. The suffix is ruled out separately.
    if (!c.repeat) {
        EXPECT_FALSE(log.Contains(LogLevel::Info, "(Repeats every"));
    }
    const auto scheduled = Records("scheduled");
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0]["title"], "Playtime!");
    EXPECT_EQ(scheduled[0]["text"], "Come and play");
    EXPECT_EQ(scheduled[0]["smallIcon"], "icon_small");
    EXPECT_EQ(scheduled[0]["largeIcon"], "icon_large");
    EXPECT_EQ(scheduled[0]["channel"], "default_channel");
    EXPECT_EQ(scheduled[0].contains("repeatSeconds"), c.repeat);

    // Stopping on a half second keeps the counts clear of rounding: a repeat due at 199 s is in
    // and one at 200 s is out.
    FrameLoop::RunSeconds(199.5f);
    const std::vector<double> due = DueTimes(scheduled[0]["id"]);
    ASSERT_EQ(due.size(), c.due.size());
    // The tolerance of 0.05 s is three frames of 1/60 s, since a notification falls due on a frame
    // and not between two.
    for (std::size_t i = 0; i < due.size(); ++i) EXPECT_NEAR(due[i] - scheduledAt, c.due[i], 0.05) << i;
    for (const json& r : Records("due")) EXPECT_FALSE(r["desktop"]) << "tests never show a notification";
}

// The rows cover the limits as well as the plain cases. EverySixty gives 10, 70, 130 and 190; the
// next, 250, lies past the run. A delay of -5 is raised to 0 and prints 08:00:00. An interval of 0
// is raised to 1 s, so from 195 s (08:03:15) it repeats each second up to 199.
INSTANTIATE_TEST_SUITE_P(
    Table, ServicesNotificationSchedule,
    ::testing::Values(
        ScheduleCase{"OnceAfterTen", 10, false, 60, "Scheduled Android Notification with ID: 1 at 2026-05-01 08:00:10", {10}},
        ScheduleCase{"EverySixty", 10, true, 60,
                     "Scheduled Android Notification with ID: 1 at 2026-05-01 08:00:10 (Repeats every 60s)",
                     {10, 70, 130, 190}},
        ScheduleCase{"NegativeDelayIsNow", -5, false, 60, "Scheduled Android Notification with ID: 1 at 2026-05-01 08:00:00", {0}},
        ScheduleCase{"ZeroIntervalIsOneSecond", 195, true, 0,
                     "Scheduled Android Notification with ID: 1 at 2026-05-01 08:03:15 (Repeats every 1s)",
                     {195, 196, 197, 198, 199}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ServicesNotifications, ClearingCancelsEveryPendingNotification) {
    NotificationManager* manager = StartNotifications();
    // Ids follow the order of the data: "Soon" gets 1 and "Often" gets 2.
    data->AddNotification("Soon", "a", 5, false, 60);
    data->AddNotification("Often", "b", 1, true, 2);
    manager->ScheduleNotificationsFromData();
    FrameLoop::RunSeconds(3.1f);
    // "Often" fell due at 1 s and 3 s, while "Soon" is still waiting for 5 s, so the clearing
    // meets one untouched one-off and one running repeat.
    EXPECT_EQ(DueTimes(2).size(), 2u);
    manager->ClearAllNotifications();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Cleared all Android notifications."));
    FrameLoop::RunSeconds(20.0f);
    EXPECT_TRUE(DueTimes(1).empty());
    EXPECT_EQ(DueTimes(2).size(), 2u);
    ASSERT_EQ(Records("cancelAll").size(), 1u);
    // The count is of notifications, not of deliveries: the repeating one counts once, although it
    // has already fallen due twice.
    EXPECT_EQ(Records("cancelAll")[0]["count"], 2);
}

TEST_F(ServicesNotifications, WithoutItsDataNothingIsScheduledOrAdded) {
    NotificationManager* manager = StartNotifications(false);
    manager->ScheduleNotificationsFromData();
    manager->AddNotificationToData("t", "m", 1, false, 60);
    // Neither text contains the other, so each check proves its own call: this one scheduling, the
    // next one adding.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NotificationData is not assigned in Inspector!"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NotificationData is not assigned!"));
    EXPECT_TRUE(Records("scheduled").empty());
}

TEST_F(ServicesNotifications, ASecondManagerRemovesItselfAndTheFirstKeepsWorking) {
    NotificationManager* first = StartNotifications();
    NotificationManager* second = StartNotifications();
    EXPECT_EQ(NotificationManager::Instance(), first);
    // Removal takes effect with the frames, so the manager count is checked after this one. From
    // here on second may point to a destroyed component and is not dereferenced.
    FrameLoop::Run(1);
    EXPECT_EQ(engine::FindObjectsOfType<NotificationManager>().size(), 1u);
    (void)second;
    // Still one record: the second manager gave way before registering a channel.
    EXPECT_EQ(Records("channel").size(), 1u);
    first->AddNotificationToData("t", "m", 1, false, 60);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Added new notification to NotificationData."));
    first->TestNotifications();
    FrameLoop::RunSeconds(1.1f);
    EXPECT_EQ(DueTimes(1).size(), 1u);
}

TEST_F(ServicesNotifications, ADueNotificationGoesToTheDesktopOnlyWhenOneIsInstalled) {
    NotificationManager* manager = StartNotifications();
    std::vector<std::string> shown;
    // The return value says whether the notification was shown, and it ends up in the "desktop"
    // field of the due record.
    services::sdk::LocalNotificationScheduler::SetDesktopDisplay([&](const std::string& title, const std::string& text) {
        shown.push_back(title + ": " + text);
        return true;
    });
    manager->ScheduleNotification("Hello", "there", services::sdk::LocalClock::Now() + std::chrono::seconds(2), false, 0);
    FrameLoop::RunSeconds(2.1f);
    // The callback refers to the local vector shown and is held by the class, so it must be
    // removed before this test returns.
    services::sdk::LocalNotificationScheduler::SetDesktopDisplay(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"Hello: there"}));
    ASSERT_EQ(Records("due").size(), 1u);
    EXPECT_TRUE(Records("due")[0]["desktop"]);
}

// Push messaging -----------------------------------------------------------------

/// The analytics client ready, so the push set-up runs.
class ServicesPush : public servicestest::ServicesFixture {
protected:
    services::sdk::LocalPushClient& Push() {
        // A cast to a reference throws std::bad_cast if another push client is installed, so a
        // wrong set-up stops the test at once.
        return dynamic_cast<services::sdk::LocalPushClient&>(services::sdk::ServiceClients::Current().push());
    }
    void StartReady() {
        // ASSERT macros need a function returning void, and a failure leaves only this helper: the
        // calling test carries on.
        ASSERT_TRUE(StartManager());
        FrameLoop::RunSeconds(1.0f);
        ASSERT_TRUE(services::FirebaseManager::Instance()->IsFirebaseReady());
    }
};

TEST_F(ServicesPush, TheDeviceJoinsTheSharedTopicAndTheTokenStaysOutOfTheLog) {
    StartReady();
    EXPECT_TRUE(Push().topics().contains("/topics/all"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "✅ Subscribed to FCM Topic: all"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "FCM registration token received."));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "local-push-token"));
}

TEST_F(ServicesPush, OfflineTheSubscriptionFailsWithItsErrorLine) {
    // Must come before StartReady, which is when the subscription is tried. StartReady still
    // passes, so a failed subscription does not hold back readiness.
    Offline();
    StartReady();
    EXPECT_TRUE(Push().topics().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "❌ Failed to subscribe to FCM topic."));
}

struct PushCase {
    const char* name;
    bool withNotification;
};

class ServicesPushMessage : public ServicesPush, public ::testing::WithParamInterface<PushCase> {};

TEST_P(ServicesPushMessage, OnlyTheKeysAndCountOfAMessageAreLogged) {
    StartReady();
    services::sdk::PushMessage message;
    message.data = {{"campaign", "secret-value"}, {"screen", "kitchen"}};
    if (GetParam().withNotification) message.notification = services::sdk::PushNotification{"Hidden title", "Hidden body"};
    Push().Deliver(message);
    FrameLoop::Run(2);
    // The keys and their number may appear; the values may not, as the loop at the end checks.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "📩 FCM Message Received: 2 data entries [campaign, screen]"));
    // Compared with the parameter so that both directions hold: the label appears with a
    // notification and is absent without one. Only the label is expected, never the text after it.
    EXPECT_EQ(log.Contains(LogLevel::Info, "🔔 Notification Title: "), GetParam().withNotification);
    EXPECT_EQ(log.Contains(LogLevel::Info, "📜 Notification Body: "), GetParam().withNotification);
    for (const char* secret : {"secret-value", "kitchen", "Hidden title", "Hidden body"})
        EXPECT_FALSE(log.Contains(LogLevel::Info, secret)) << secret;
}

INSTANTIATE_TEST_SUITE_P(Table, ServicesPushMessage,
                         ::testing::Values(PushCase{"DataOnly", false}, PushCase{"WithNotification", true}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
