/*
 * Ties the kit's classes to the names by which data refers to them, components in one registry and
 * data assets in another.
 */
#include "kit/KitComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/DataAsset.h"
#include "kit/AppDefinition.h"
#include "kit/ChangeImageWithLanguage.h"
#include "kit/ChangeTextWithLanguage.h"
#include "kit/LanguageKit.h"
#include "kit/LocalizedTextCollection.h"
#include "kit/AnalyticsKit.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

namespace BramwickKit {

void RegisterKitComponents() {
    // The names are plain strings, independent of the class names: renaming a class leaves
    // existing scene files working, while changing a string here breaks those that use it.
    engine::ComponentRegistry::Register<SoundKit>("SoundKit");
    engine::ComponentRegistry::Register<SceneSound>("SceneSound");
    engine::ComponentRegistry::Register<AnalyticsKit>("AnalyticsKit");
    engine::ComponentRegistry::Register<LanguageKit>("LanguageKit");
    engine::ComponentRegistry::Register<ChangeTextWithLanguage>("ChangeTextWithLanguage");
    engine::ComponentRegistry::Register<ChangeImageWithLanguage>("ChangeImageWithLanguage");
    engine::AssetRegistry::Register<LocalizedTextCollection>("LocalizedTextCollection");
    engine::AssetRegistry::Register<AppDefinition>("AppDefinition");
}

} // namespace BramwickKit
