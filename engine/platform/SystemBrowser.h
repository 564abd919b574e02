#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Hands addresses to the desktop's opener (`xdg-open`), in a windowed run
/// only: off by default, so headless runs and tests never start a process.
class SystemBrowser {
public:
    static bool enabled() { return on; }
    static void SetEnabled(bool value) { on = value; }
    /// The opener and the arguments it gets: the address is one argument of its
    /// own, never read by a shell.
    static std::vector<std::string> Command(std::string_view url);
    /// Starts the opener for `url` when enabled; a failure is logged, never
    /// thrown. False when nothing was started.
    static bool Open(std::string_view url);

private:
    static inline bool on = false;
};

} // namespace engine
