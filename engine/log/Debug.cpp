/*
 * Sends log lines to stderr, or into the innermost live LogCapture. A capture makes itself the
 * active one when constructed and puts the previous one back when destroyed, so captures nest and
 * must end in the reverse order of their creation.
 */
#include "engine/log/Debug.h"

#include <cstdio>

namespace engine {

namespace {
LogCapture* activeCapture = nullptr;

void Print(LogLevel level, std::string_view message) {
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(stderr, "%s: %.*s\n", ToString(level), static_cast<int>(message.size()), message.data());
}
} // namespace

const char* ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
    if (activeCapture) {
        // Only the innermost capture records; outer ones do not see the line, even with echo on.
        activeCapture->records.push_back({level, std::string(message)});
        if (!activeCapture->echo) return;
    }
    Print(level, message);
}

LogCapture::LogCapture(bool echoLines) : echo(echoLines), outer(activeCapture) { activeCapture = this; }
LogCapture::~LogCapture() { activeCapture = outer; }

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    // Counts messages, not occurrences: text found twice in one message adds 1.
    for (const auto& r : records)
        if (r.level == level && r.message.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& r : records)
        if (r.level == level) ++n;
    return n;
}

} // namespace engine
