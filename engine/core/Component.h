#pragma once
#include <string_view>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
struct RoutineHandle;

/// A behaviour attached to a game object. The world calls, in order:
/// Awake (at creation, or at first activation), OnEnable, Start (before the
/// first Update), then Update / FixedUpdate / LateUpdate every frame, OnDisable
/// and OnDestroy. Override the calls public; the world finds out at compile
/// time which per-frame calls a class overrides.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;

    bool enabled() const { return enabledSelf; }
    void SetEnabled(bool value);
    /// Enabled, awake and on an object active in its hierarchy.
    bool isActiveAndEnabled() const { return running; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const ComponentType& type() const { return *typeInfo; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Starts a routine on this component; it runs at once up to its first wait.
    /// Stopped when the component is disabled, deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    /// Calls the method registered under `method` (FieldTable::Method) after
    /// `delay` seconds of game time; repeating every `repeatRate` seconds if > 0.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

protected:
    Component() = default;

private:
    friend class World;
    friend class GameObject;
    GameObject* owner = nullptr;
    const ComponentType* typeInfo = nullptr;
    bool enabledSelf = true;
    bool awoken = false;
    bool running = false;      // OnEnable called, OnDisable not yet
    bool started = false;
    bool startQueued = false;
    int updateSlot = -1, lateSlot = -1, fixedSlot = -1;
};

} // namespace engine
