#pragma once
#include <string>
#include <string_view>

#include "services/sdk/INotificationScheduler.h"

namespace services::sdk {

/// The device's local date and time: the wall clock when the run started
/// (or the `clock` setting, so a headless run is the same every time) plus
/// the run's unscaled seconds.
struct LocalClock {
    static LocalDateTime Now();
    /// "2026-05-01 08:00:10", in the local time zone.
    static std::string Format(LocalDateTime time);
    /// `YYYY-MM-DDTHH:MM:SS` local time: the run's start; false when malformed.
    static bool SetStart(std::string_view text);
    static void ResetForTests();
};

} // namespace services::sdk
