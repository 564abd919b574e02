#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace BramwickKit {

/// Who subscribed to a listed event: enough to name it in a debug line.
struct ListenerRecord {
    std::uint64_t id = 0;
    std::shared_ptr<engine::ObjectLife> owner;
    bool owned = false;
};

/// "Name (Type)" per live subscriber in subscription order; "null" for one without an owner.
std::vector<std::string> ListenerTexts(const std::vector<ListenerRecord>& records);
/// The kits' debug line: a green headline, then one " ---> who" line per listener.
std::string ListenersLine(const std::string& headline, const std::vector<std::string>& listeners);

/// An event that can also name its subscribers, for the kits' debug lines.
/// A subscription with an owner ends with the owner.
template <class... Args>
class ListedEvent {
public:
    using Id = typename engine::Event<Args...>::Id;

    Id Subscribe(const engine::Object* owner, std::function<void(Args...)> handler) {
        const Id id = inner.Subscribe(owner, std::move(handler));
        std::erase_if(who, [](const ListenerRecord& w) { return w.owned && (!w.owner || !w.owner->object); });
        who.push_back({id, owner ? owner->Life() : nullptr, owner != nullptr});
        return id;
    }
    void Unsubscribe(Id id) {
        inner.Unsubscribe(id);
        std::erase_if(who, [id](const ListenerRecord& w) { return w.id == id; });
    }
    void UnsubscribeAll(const engine::Object* owner) {
        inner.UnsubscribeAll(owner);
        std::erase_if(who, [owner](const ListenerRecord& w) { return w.owned && w.owner && w.owner->object == owner; });
    }
    int Count() const { return inner.Count(); }
    void Invoke(Args... args) { inner.Invoke(args...); }
    std::vector<std::string> SubscriberTexts() const { return ListenerTexts(who); }

private:
    engine::Event<Args...> inner;
    std::vector<ListenerRecord> who;
};

} // namespace BramwickKit
