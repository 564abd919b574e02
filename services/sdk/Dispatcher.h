#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace services::sdk {

/// Hands the local clients' completions back to the game on the main thread,
/// inside the frame loop, as the real clients' callbacks are marshalled. One
/// per world; it hooks itself into the Update phase on first use.
class Dispatcher {
public:
    /// The dispatcher of the current world.
    static Dispatcher& Current();

    /// Runs `callback` in the first frame whose unscaled time has reached now
    /// + `delaySeconds` (real latency does not slow down with the time scale).
    /// Never runs it from inside Post: at the earliest in the next pass of the
    /// Update-phase hooks.
    void Post(double delaySeconds, std::function<void()> callback);

    std::size_t pending() const { return items.size(); }

private:
    struct Item {
        double due;
        std::uint64_t order;
        std::function<void()> callback;
    };
    void Deliver();

    std::vector<Item> items;
    std::uint64_t nextOrder = 0;
    bool hooked = false;
};

} // namespace services::sdk
