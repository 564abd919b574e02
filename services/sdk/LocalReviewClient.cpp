/*
 * Plays both steps of a review, request then launch, as delayed dispatcher tasks that each write a
 * record before calling back. The ReviewInfo handed out by the request is what the caller passes
 * to the launch. If the client is destroyed first, the task ends with neither record nor callback.
 */
#include "services/sdk/LocalReviewClient.h"

#include "engine/core/EnumTable.h"
#include "engine/platform/Application.h"
#include "services/sdk/Dispatcher.h"
#include "services/sdk/LocalRecords.h"
#include "services/sdk/LocalSdkSettings.h"

namespace services::sdk {

void LocalReviewClient::RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, ReviewErrorCode)> done) {
    Dispatcher::Current().Post(LocalSdkSettings::CallSeconds, [self = weak_from_this(), done = std::move(done)] {
        auto client = self.lock();
        if (!client) return;
        const bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
        const ReviewErrorCode error = online ? ReviewErrorCode::NoError : ReviewErrorCode::NetworkError;
        std::optional<ReviewInfo> info;
        // Only granted requests use up a number, so the first success is "local-review-1" even
        // after failures.
        if (online) info = ReviewInfo{"local-review-" + std::to_string(++client->granted)};
        AppendRecord(ReviewsFile, {{"request", "RequestReviewFlow"}, {"error", engine::EnumName(error)},
                                   {"id", info ? info->id : std::string()}});
        if (done) done(std::move(info), error);
    });
}

void LocalReviewClient::LaunchReviewFlow(const ReviewInfo& info,
                                         std::function<void(bool, bool, ReviewErrorCode)> done) {
    Dispatcher::Current().Post(LocalSdkSettings::CallSeconds, [self = weak_from_this(), info, done = std::move(done)] {
        // Only tests that the client still exists; nothing below uses its members.
        if (!self.lock()) return;
        // Any id that is not empty counts as known; it is not compared with the ids handed out.
        const bool known = !info.id.empty();
        const ReviewErrorCode error = known ? ReviewErrorCode::NoError : ReviewErrorCode::ErrorLaunchingFlow;
        AppendRecord(ReviewsFile, {{"request", "LaunchReviewFlow"}, {"error", engine::EnumName(error)}, {"id", info.id}});
        if (done) done(known, known, error);
    });
}

} // namespace services::sdk
