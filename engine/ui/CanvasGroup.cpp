/*
 * Answers, for a given object, how the groups on it and its ancestors combine. The three static
 * queries share one upward walk, ForEachGroup, and differ only in what they do with each group and
 * when they stop. Nothing is cached, so a changed field or a new parent counts at the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::Fields(FieldTable<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {

/// Visits the enabled groups from `object` up, stopping after one that
/// ignores its parents or when `visit` returns false.
template <class F>
void ForEachGroup(const GameObject* object, F&& visit) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            // A group that is switched off or about to be destroyed is skipped whole, so its
            // ignoreParentGroups does not end the walk either.
            if (!group || !group->enabled() || group->IsDestroyPending()) continue;
            if (!visit(*group)) return;
            // The flag only ends the walk after this object's remaining components, so several
            // groups on one object all count.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}

} // namespace

float CanvasGroup::AlphaOf(const GameObject* object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Each alpha is clamped before multiplying, so 2 counts as 1; nested groups of 0.5 and 0.5
        // give 0.25.
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* object) {
    bool blocks = true;
    // The assignment is also the return value: the first group that says no ends the walk with the
    // answer false.
    ForEachGroup(object, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
    return blocks;
}

bool CanvasGroup::IsInteractable(const GameObject* object) {
    bool yes = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return yes = g.interactable; });
    return yes;
}

} // namespace engine
