#pragma once
#include <array>
#include <utility>

/// The three kinds of native ad presenter.
enum class NativeAdType { Banner = 0, MREC = 1, Interstitial = 2 };

constexpr auto EnumTable(NativeAdType) {
    return std::array{std::pair{NativeAdType::Banner, "Banner"}, std::pair{NativeAdType::MREC, "MREC"},
                      std::pair{NativeAdType::Interstitial, "Interstitial"}};
}
