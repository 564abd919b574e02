#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Plain-text log at three levels. Messages are written exactly as given; the
/// level goes in front ("warning: ...") on standard error.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
};

struct LogRecord {
    LogLevel level;
    std::string message;
};

/// Captures every log line while it lives (captures nest: the innermost one
/// receives the lines). With echo off the lines are not printed, which is how
/// a test silences the errors it expects.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& Records() const { return records; }
    /// Lines at this level containing the text.
    int Count(LogLevel level, std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
    /// Lines at this level, whatever they say.
    int Count(LogLevel level) const;
    void Clear() { records.clear(); }

private:
    friend class Debug;
    std::vector<LogRecord> records;
    bool echo;
    LogCapture* outer;
};

const char* ToString(LogLevel level);

} // namespace engine
