#pragma once
#include <memory>

#include "services/sdk/IReviewClient.h"

namespace services::sdk {

/// Requests are granted after a short delay when the device is online and
/// fail with NetworkError otherwise; a launch of a granted flow succeeds.
/// Every request and launch is recorded in reviews.jsonl in the data folder.
class LocalReviewClient final : public IReviewClient, public std::enable_shared_from_this<LocalReviewClient> {
public:
    void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, ReviewErrorCode)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info,
                          std::function<void(bool success, bool isDone, ReviewErrorCode)> done) override;

private:
    int granted = 0; // flows handed out, for their ids
};

} // namespace services::sdk
