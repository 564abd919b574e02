/*
 * Gives every object its id and life block, passes destruction to the current world and shortens
 * type names.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Incremented before use, so the first object gets 1 and 0 is not handed out.
std::int64_t nextInstanceId = 0;
} // namespace

Object::Object() : instanceId(++nextInstanceId), life(std::make_shared<ObjectLife>()) { life->object = this; }

// Refs share the block and may outlive the object; clearing it makes them read empty.
Object::~Object() { life->object = nullptr; }

void Object::Destroy(Object* object, float delay) {
    if (!object) return;
    World::Current().RequestDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    World::Current().DestroyNow(object);
}

std::string ShortTypeName(const std::type_info& info) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : info.name();
    std::free(demangled);
    // Drop namespaces, but not inside template arguments.
    auto angle = name.find('<');
    // Searches back from the first '<': engine::Foo<engine::Bar> becomes Foo<engine::Bar>.
    auto cut = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

} // namespace engine
