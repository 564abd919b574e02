#include "kit/KitComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "kit/AnalyticsKit.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

namespace BramwickKit {

void RegisterKitComponents() {
    engine::ComponentRegistry::Register<SoundKit>("SoundKit");
    engine::ComponentRegistry::Register<SceneSound>("SceneSound");
    engine::ComponentRegistry::Register<AnalyticsKit>("AnalyticsKit");
}

} // namespace BramwickKit
