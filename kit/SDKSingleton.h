#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "kit/Singleton.h"

/// Base of the services: the first access finds the service in the loaded
/// scenes or makes one, and keeps it across scene loads. Once the service has
/// been destroyed (the application is shutting down) it is never made again,
/// so late callers get null rather than a fresh object nobody will clean up.
///
/// The start-up code calls Init() explicitly once the service exists.
template <class T>
class SDKSingleton : public engine::Component {
public:
    /// Turns on the "[Singleton]" log lines for this T.
    static inline bool debugThis = false;

    static T* Instance() {
        const std::string& typeName = BramwickKit::detail::SingletonTypeName<T>();
        if (applicationIsQuitting) {
            if (debugThis)
                engine::Debug::LogWarning("[Singleton] Instance '" + typeName +
                                          "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }

        std::lock_guard<std::mutex> guard(_lock);
        if (!_instance) {
            engine::World& world = engine::World::Current();
            std::vector<T*> found = world.FindObjectsOfType<T>();
            _instance = found.empty() ? nullptr : found.front();

            if (found.size() > 1) {
                // Keep the first and touch nothing: guessing which one to keep
                // persistent would hide the broken scene.
                if (debugThis)
                    engine::Debug::LogError("[Singleton] Something went really wrong  - there should never be more "
                                            "than 1 singleton! Reopening the scene might fix it.");
            } else if (!_instance) {
                engine::GameObject* singleton = engine::GameObject::Create();
                _instance = singleton->AddComponent<T>();
                singleton->SetName("(singleton) " + typeName);
                world.DontDestroyOnLoad(singleton);
                if (debugThis)
                    engine::Debug::Log("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                                       singleton->name() + "' was created with DontDestroyOnLoad.");
            } else {
                // Only roots can be kept across loads; keep the whole tree it sits in.
                engine::GameObject* owner = _instance->gameObject();
                world.DontDestroyOnLoad(owner->transform()->root()->gameObject());
                if (debugThis) engine::Debug::Log("[Singleton] Using instance already created: " + owner->name());
            }
        }
        return _instance.get();
    }

    /// Start-up hook of a service; the base has nothing to set up.
    virtual void Init() {}

    /// A derived class overriding this calls the base at its end.
    void OnDestroy() override { applicationIsQuitting = true; }

    /// For tests only: forgets the cached instance of this T and clears its flags.
    static void ResetForTests() {
        std::lock_guard<std::mutex> guard(_lock);
        _instance.reset();
        applicationIsQuitting = false;
        debugThis = false;
    }

protected:
    static inline engine::Ref<T> _instance;

private:
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
};
