#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace services::sdk {

/// Why a review request or launch failed.
enum class ReviewErrorCode { NoError, NetworkError, PlayStoreNotFound, ErrorLaunchingFlow };

constexpr auto EnumTable(ReviewErrorCode) {
    return std::array{
        std::pair{ReviewErrorCode::NoError, "NoError"},
        std::pair{ReviewErrorCode::NetworkError, "NetworkError"},
        std::pair{ReviewErrorCode::PlayStoreNotFound, "PlayStoreNotFound"},
        std::pair{ReviewErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
    };
}

/// What a granted request hands to the launch.
struct ReviewInfo {
    std::string id;
};

/// The store's in-app review: a request for a flow, then its launch, which
/// shows the store's own dialog. Completions run on the main thread.
class IReviewClient {
public:
    virtual ~IReviewClient() = default;
    /// `done` gets the flow's information, or none and the error.
    virtual void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, ReviewErrorCode)> done) = 0;
    /// `done` gets whether it launched, whether the dialog is done, and the error.
    virtual void LaunchReviewFlow(const ReviewInfo& info,
                                  std::function<void(bool success, bool isDone, ReviewErrorCode)> done) = 0;
};

} // namespace services::sdk
