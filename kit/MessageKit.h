#pragma once
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace BramwickKit {

namespace detail {

/// Address of the whole object, so a handler made through a base-class pointer
/// matches one made through the derived pointer.
template <typename T>
const void* ObjectAddress(T* object) {
    if constexpr (std::is_polymorphic_v<T>)
        return dynamic_cast<const void*>(object);
    else
        return static_cast<const void*>(object);
}
inline const void* ObjectAddress(std::nullptr_t) { return nullptr; }

/// Who a handler calls and what it does there. Operations are kept as raw
/// bytes tagged with their type; bytes alone are not enough, since member
/// pointers of unrelated classes can share a representation and padding may
/// differ between equal ones, so equal-typed operations compare as that type.
class HandlerIdentity {
public:
    template <typename Operation>
        requires std::is_trivially_copyable_v<Operation>
    static HandlerIdentity For(const void* target, const Operation& operation) {
        std::string bytes(sizeof(Operation), '\0');
        std::memcpy(bytes.data(), &operation, sizeof(Operation));
        return HandlerIdentity(target, typeid(Operation), std::move(bytes), &SameAs<Operation>);
    }
    static HandlerIdentity ForName(const void* target, std::string_view name) {
        return HandlerIdentity(target, typeid(std::string), std::string(name), &SameText);
    }

    bool operator==(const HandlerIdentity& other) const {
        return target == other.target && kind == other.kind && sameOperation(operation, other.operation);
    }

private:
    using Comparer = bool (*)(const std::string&, const std::string&);

    HandlerIdentity(const void* object, std::type_index type, std::string bytes, Comparer compare)
        : target(object), kind(type), operation(std::move(bytes)), sameOperation(compare) {}

    template <typename Operation>
    static bool SameAs(const std::string& a, const std::string& b) {
        Operation left;
        Operation right;
        std::memcpy(&left, a.data(), sizeof(Operation));
        std::memcpy(&right, b.data(), sizeof(Operation));
        return left == right;
    }
    static bool SameText(const std::string& a, const std::string& b) { return a == b; }

    const void* target;
    std::type_index kind;
    std::string operation;
    Comparer sameOperation;
};

} // namespace detail

/// A callback with an identity, so it can be found again for removal. Two
/// handlers are equal when they act on the same target with the same
/// operation; the callables themselves are never compared.
template <typename... Args>
class MessageHandler {
public:
    using Callback = std::function<void(Args...)>;

    /// Member function of `target`. The handler does not keep `target` alive.
    template <typename Target, typename Method>
        requires std::is_member_function_pointer_v<Method> && std::is_invocable_v<Method, Target*, Args...>
    static MessageHandler Of(Target* target, Method method) {
        return MessageHandler(detail::HandlerIdentity::For(detail::ObjectAddress(target), method),
                              [target, method](Args... args) { std::invoke(method, target, std::forward<Args>(args)...); });
    }

    /// Free or static function.
    template <typename Function>
        requires std::is_function_v<Function> && std::is_invocable_v<Function*, Args...>
    static MessageHandler Of(Function* function) {
        return MessageHandler(detail::HandlerIdentity::For(nullptr, function),
                              [function](Args... args) { function(std::forward<Args>(args)...); });
    }

    /// Any callable, identified by `owner` and `key` (text or integer); a
    /// later Keyed handler with the same owner and key removes it.
    template <typename Owner, typename Key, typename F>
        requires(std::is_pointer_v<Owner> || std::is_null_pointer_v<Owner>) &&
                (std::integral<Key> || std::convertible_to<const Key&, std::string_view>) &&
                std::is_invocable_v<std::decay_t<F>&, Args...>
    static MessageHandler Keyed(Owner owner, const Key& key, F&& callback) {
        const void* target = detail::ObjectAddress(owner);
        if constexpr (std::integral<Key>)
            return MessageHandler(detail::HandlerIdentity::For(target, static_cast<long long>(key)), std::forward<F>(callback));
        else
            return MessageHandler(detail::HandlerIdentity::ForName(target, std::string_view(key)), std::forward<F>(callback));
    }

    void operator()(Args... args) const { callback(std::forward<Args>(args)...); }

    friend bool operator==(const MessageHandler& a, const MessageHandler& b) { return a.identity == b.identity; }

private:
    MessageHandler(detail::HandlerIdentity id, Callback call) : identity(std::move(id)), callback(std::move(call)) {}

    detail::HandlerIdentity identity;
    Callback callback;
};

/// Process-wide publish/subscribe by integer message type, one table per
/// argument list: MessageKit<> and MessageKit<int> never see each other's
/// posts. Main thread only.
template <typename... Args>
class MessageKit {
public:
    using Handler = MessageHandler<Args...>;

    MessageKit() = delete;

    /// Does nothing if an equal handler is already listed for this type.
    static void AddObserver(std::int32_t messageType, Handler handler) {
        auto& list = observersList()[messageType];
        for (const auto& entry : list)
            if (*entry == handler) return;
        list.push_back(std::make_shared<const Handler>(std::move(handler)));
    }

    static void RemoveObserver(std::int32_t messageType, const Handler& handler) {
        auto& table = observersList();
        auto found = table.find(messageType);
        if (found == table.end()) return;
        auto& list = found->second;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (**it == handler) {
                list.erase(it);
                return;
            }
        }
    }

    /// Calls the most recently added observer first. Observers may add or
    /// remove observers while being called: the list is read again before
    /// each call, and if the type's entry is cleared the post stops.
    static void Post(std::int32_t messageType, Args... args) {
        auto& table = observersList();
        auto found = table.find(messageType);
        if (found == table.end()) return;
        for (std::size_t index = found->second.size(); index-- > 0;) {
            found = table.find(messageType);
            if (found == table.end()) return;
            // Removing several others can leave the list shorter than where we are.
            if (index >= found->second.size()) continue;
            // Our own reference keeps the callable alive if it is removed mid-call.
            auto entry = found->second[index];
            (*entry)(args...);
        }
    }

    static void ClearMessageTable(std::int32_t messageType) { observersList().erase(messageType); }
    static void ClearMessageTable() { observersList().clear(); }

private:
    using ObserverList = std::vector<std::shared_ptr<const Handler>>;

    static std::unordered_map<std::int32_t, ObserverList>& observersList() {
        // Never destroyed, so an observer can still unsubscribe from a static destructor.
        static auto* table = new std::unordered_map<std::int32_t, ObserverList>();
        return *table;
    }
};

} // namespace BramwickKit
