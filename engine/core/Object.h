#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

/// Shared between an object and every Ref to it; `object` goes null when the
/// object is destroyed, which is how a Ref reads empty afterwards.
struct ObjectLife {
    Object* object = nullptr;
};

/// Base of everything the engine owns: game objects, components, resources.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int64_t GetInstanceID() const { return instanceId; }
    const std::string& name() const { return objectName; }
    virtual void SetName(std::string value) { objectName = std::move(value); }

    /// True once Destroy has been called, even before the end of the frame.
    bool IsDestroyPending() const { return destroyPending; }
    const std::shared_ptr<ObjectLife>& Life() const { return life; }

    /// Destroys a game object, a component or a resource at the end of the
    /// frame (or after `delay` seconds of game time).
    static void Destroy(Object* object, float delay = 0.0f);
    /// Destroys at once. Use outside frame code (tests, loaders) or with care.
    static void DestroyImmediate(Object* object);

protected:
    /// Called once by the world when the object is really destroyed, before
    /// its memory goes; the life block is cleared after it.
    virtual void OnObjectDestroyed() {}

private:
    friend class World;
    std::int64_t instanceId;
    std::string objectName;
    std::shared_ptr<ObjectLife> life;
    bool destroyPending = false;

    void ClearLife() { life->object = nullptr; }
};

/// True when the pointer is null or its object is gone or going.
inline bool IsAlive(const Object* o) { return o && !o->IsDestroyPending(); }

} // namespace engine
