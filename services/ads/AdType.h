/*
 * Defines the ad formats and pairs each with its text, so a new format needs a row here too.
 */
#pragma once
#include <array>
#include <utility>

namespace services {

/// The ad formats.
enum class AdType { Banner = 0, MREC = 1, Interstitial = 2, InterstitialOpen = 3, Rewarded = 4, AppOpen = 5, Native = 6 };

// The unnamed argument only picks this overload by enum type; its value is not read.
constexpr auto EnumTable(AdType) {
    return std::array{
        std::pair{AdType::Banner, "Banner"},
        std::pair{AdType::MREC, "MREC"},
        std::pair{AdType::Interstitial, "Interstitial"},
        std::pair{AdType::InterstitialOpen, "InterstitialOpen"},
        std::pair{AdType::Rewarded, "Rewarded"},
        std::pair{AdType::AppOpen, "AppOpen"},
        std::pair{AdType::Native, "Native"},
    };
}

} // namespace services
