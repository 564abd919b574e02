#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// Multicast event. A subscription made with an owner belongs to that owner
/// and is dropped when the owner is destroyed, so a destroyed subscriber is
/// never called. Handlers added or removed while the event runs take effect
/// from the next call on (removed ones are not called any more).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    /// `owner` may be null for a subscription that lives until removed.
    Id Subscribe(const Object* owner, Handler handler) {
        Id id = ++lastId;
        entries.push_back({id, owner ? owner->Life() : nullptr, owner != nullptr, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    void Unsubscribe(Id id) {
        for (auto& e : entries)
            if (e.id == id) e.handler.reset();
        Compact();
    }
    /// Removes every subscription of this owner.
    void UnsubscribeAll(const Object* owner) {
        for (auto& e : entries)
            if (e.owned && e.owner && e.owner->object == owner) e.handler.reset();
        Compact();
    }
    void Clear() { entries.clear(); }

    void Invoke(Args... args) {
        // Snapshot so handlers can (un)subscribe; each is checked again before its call.
        auto snapshot = entries;
        for (auto& e : snapshot) {
            if (!Live(e)) continue;
            auto still = std::find_if(entries.begin(), entries.end(), [&](const Entry& x) { return x.id == e.id; });
            if (still == entries.end() || !still->handler) continue;
            (*e.handler)(args...);
        }
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    /// Live subscriptions.
    int Count() const {
        int n = 0;
        for (const auto& e : entries)
            if (Live(e)) ++n;
        return n;
    }

private:
    struct Entry {
        Id id;
        std::shared_ptr<ObjectLife> owner;
        bool owned;
        std::shared_ptr<Handler> handler;
    };
    static bool Live(const Entry& e) {
        return e.handler && (!e.owned || (e.owner && e.owner->object));
    }
    void Compact() {
        std::erase_if(entries, [](const Entry& e) { return !Live(e); });
    }

    std::vector<Entry> entries;
    Id lastId = 0;
};

} // namespace engine
