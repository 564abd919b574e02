#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"

namespace BramwickKit::detail {

/// The name a singleton's messages use: the registered component name, or the
/// class name without namespaces.
template <class T>
const std::string& SingletonTypeName() {
    return engine::ComponentTypeOf<T>().name;
}

/// Lookup shared by both scene-singleton flavours, so their behaviour and
/// messages cannot drift apart. The cache is a Ref: once the cached object is
/// destroyed (a scene change) it reads empty and the scenes are searched again.
template <class T>
T* FindSceneSingleton(engine::Ref<T>& cache) {
    if (cache) return cache.get();
    cache = engine::World::Current().FindObjectOfType<T>();
    if (!cache)
        engine::Debug::LogError("An instance of " + SingletonTypeName<T>() +
                                " is needed in the scene, but there is none.");
    return cache.get();
}

} // namespace BramwickKit::detail

/// Base of the managers placed in a scene. It only looks the manager up: it
/// never creates one and never makes it persistent, so a scene that forgot
/// its manager shows up as an error on every access instead of a silent stand-in.
///
///     class GameManager : public Singleton<GameManager> { ... };
///     GameManager* manager = GameManager::instance();
template <class T>
class Singleton : public engine::Component {
public:
    /// The manager of the loaded scenes, or null (with an error) when none is active.
    static T* instance() { return BramwickKit::detail::FindSceneSingleton(m_instance); }

    /// For tests only: forgets the cached instance of this T.
    static void ResetForTests() { m_instance.reset(); }

protected:
    static inline engine::Ref<T> m_instance;
};

namespace BramwickKit {

/// The same lookup as ::Singleton<T>, for code that reaches a manager through
/// the kit without the manager deriving from it. Its cache is its own, but it
/// finds the same objects.
///
///     BramwickKit::Singleton<GameManager>::instance();
template <class T>
class Singleton : public engine::Component {
public:
    static T* instance() { return detail::FindSceneSingleton(m_instance); }

    /// For tests only: forgets the cached instance of this T.
    static void ResetForTests() { m_instance.reset(); }

protected:
    static inline engine::Ref<T> m_instance;
};

} // namespace BramwickKit
