/*
 * Derives local time from one pinned start plus the run's unscaled seconds, so after the first
 * look the wall clock is not read again. Start pins the wall clock on demand unless SetStart has
 * already pinned a chosen time, and both share the same static value.
 */
#include "services/sdk/LocalClock.h"

#include <cstdio>
#include <ctime>
#include <optional>

#include "engine/time/Time.h"

namespace services::sdk {
namespace {

std::optional<LocalDateTime>& PinnedStart() {
    static std::optional<LocalDateTime> start;
    return start;
}

LocalDateTime Start() {
    // Looked at 10 s into the run at 08:00:10, this pins 08:00:00, and Now adds the 10 s back.
    auto& start = PinnedStart();
    // The wall clock at the first look, minus what the run has already played.
    if (!start)
        start = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()) -
                std::chrono::duration_cast<std::chrono::system_clock::duration>(
                    std::chrono::duration<double>(engine::Time::unscaledTimeAsDouble()));
    return *start;
}

} // namespace

LocalDateTime LocalClock::Now() {
    return Start() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::duration<double>(engine::Time::unscaledTimeAsDouble()));
}

std::string LocalClock::Format(LocalDateTime time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

bool LocalClock::SetStart(std::string_view text) {
    std::tm local{};
    // Catches anything after the seconds: a seventh conversion makes the count 7 instead of 6, so
    // trailing text is refused.
    char rest = 0;
    const std::string copy(text);
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &local.tm_year, &local.tm_mon, &local.tm_mday,
                    &local.tm_hour, &local.tm_min, &local.tm_sec, &rest) != 6)
        return false;
    if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 60 || local.tm_year < 1970)
        return false;
    // std::tm counts years from 1900 and months from 0, so 2026-05 becomes 126 and 4.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // A negative flag lets mktime work out whether daylight saving applies on that date.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) return false;
    // Time already played is taken off, so Now returns the given time at this moment: after 3 s,
    // 08:00:00 is stored as 07:59:57.
    PinnedStart() = std::chrono::system_clock::from_time_t(seconds) -
                    std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(engine::Time::unscaledTimeAsDouble()));
    return true;
}

void LocalClock::ResetForTests() { PinnedStart().reset(); }

} // namespace services::sdk
