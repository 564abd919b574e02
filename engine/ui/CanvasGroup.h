#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

namespace engine {

class GameObject;

/// Fades and switches off a whole UI subtree: `alpha` multiplies everything
/// drawn under it, `blocksRaycasts` false lets touches through all its
/// graphics, `interactable` false tells controls under it not to react.
/// A group with `ignoreParentGroups` stops the groups above it from counting.
class CanvasGroup : public Component {
public:
    static void Fields(FieldTable<CanvasGroup>& t);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The product of the enabled groups' alphas from `object` up.
    static float AlphaOf(const GameObject* object);
    /// False when an enabled group from `object` up says no.
    static bool BlocksRaycasts(const GameObject* object);
    static bool IsInteractable(const GameObject* object);
};

} // namespace engine
