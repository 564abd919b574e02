#include "services/sdk/Dispatcher.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace services::sdk {

Dispatcher& Dispatcher::Current() {
    engine::World& world = engine::World::Current();
    Dispatcher& dispatcher = world.Service<Dispatcher>();
    if (!dispatcher.hooked) {
        dispatcher.hooked = true;
        world.AddHook(engine::FramePhase::Update, [d = &dispatcher] { d->Deliver(); });
    }
    return dispatcher;
}

void Dispatcher::Post(double delaySeconds, std::function<void()> callback) {
    if (!callback) return;
    const double due = engine::Time::unscaledTimeAsDouble() + std::max(delaySeconds, 0.0);
    items.push_back({due, nextOrder++, std::move(callback)});
}

void Dispatcher::Deliver() {
    // Tolerance for the float frame times adding up just short of a due time.
    const double now = engine::Time::unscaledTimeAsDouble() + 1e-6;
    std::vector<Item> due;
    auto split = std::stable_partition(items.begin(), items.end(), [&](const Item& i) { return i.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(items.end()));
    items.erase(split, items.end());
    // Callbacks posted while these run wait for a later frame.
    std::sort(due.begin(), due.end(),
              [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Item& item : due) item.callback();
}

} // namespace services::sdk
