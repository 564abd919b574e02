#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry::Register<Transform>("Transform");
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
}

} // namespace engine
