#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// A weak handle to an engine object. It reads as empty once the object is
/// destroyed, so holders never see a dangling pointer.
template <class T>
class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life(object ? object->Life() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : life(other.LifeBlock()) {}

    T* get() const {
        if (!life || !life->object) return nullptr;
        if constexpr (std::is_same_v<T, Object>) return life->object;
        else return static_cast<T*>(life->object);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    void reset() { life.reset(); }
    const std::shared_ptr<ObjectLife>& LifeBlock() const { return life; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    std::shared_ptr<ObjectLife> life;
};

/// Downcast with a type check; empty when the object is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

} // namespace engine
