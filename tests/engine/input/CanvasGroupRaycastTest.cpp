/*
 * Tests how CanvasGroup settings decide which panel a tap reaches, and how alpha and
 * interactability combine up the hierarchy. The first test stacks a Front panel, inside a Holder,
 * over a Back panel, applies a group to Holder, Front or neither, and pushes one tap through Input
 * and the frame loop. Each clicked panel adds its name to a shared list, which is emptied for
 * every case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/Input.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

std::vector<std::string> clicks;

class Clickable : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { clicks.push_back(gameObject()->name()); }
};

GameObject* Panel(const char* name, Transform* parent) {
    GameObject* go = RectTransform::CreateObject(name, parent);
    // Anchors at opposite corners with no size delta stretch the panel over its whole parent. The
    // Graphic gives the tap something to hit, and Clickable hears it.
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    go->AddComponent<Graphic>();
    go->AddComponent<Clickable>();
    return go;
}

struct GroupSetting {
    // False means no group is added at all, which differs from a group with default settings.
    bool present = false;
    bool blocks = true;
    bool interactable = true;
    bool ignoreParents = false;
    bool enabled = true;
};

void Apply(GameObject* go, const GroupSetting& s) {
    if (!s.present) return;
    auto* g = go->AddComponent<CanvasGroup>();
    g->blocksRaycasts = s.blocks;
    g->interactable = s.interactable;
    g->ignoreParentGroups = s.ignoreParents;
    g->SetEnabled(s.enabled);
}

TEST(CanvasGroupRaycast, AGroupThatDoesNotBlockLetsTheTapThrough) {
    struct Case {
        const char* name;
        GroupSetting onHolder, onFront;
        const char* clicked;
    };
    const GroupSetting off{true, false};
    // Values come in field order: present, blocks, interactable, ignoreParents, enabled. So {true,
    // true, true, true} is a blocking group that ignores the one above, and {true, false, true,
    // false, false} is one that would let taps through but is disabled.
    const Case cases[] = {
        {"no group", {}, {}, "Front"},
        {"its own group does not block", {}, off, "Back"},
        {"a group above it does not block", off, {}, "Back"},
        {"its own group ignores the one above", off, {true, true, true, true}, "Front"},
        {"a disabled group counts for nothing", {}, {true, false, true, false, false}, "Front"},
        {"not interactable still blocks", {}, {true, true, false}, "Front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        clicks.clear();
        GameObject* canvas = RectTransform::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        Panel("Back", canvas->transform());
        GameObject* holder = RectTransform::CreateObject("Holder", canvas->transform());
        Apply(holder, c.onHolder);
        Apply(Panel("Front", holder->transform()), c.onFront);
        FrameLoop::Step(1.0f / 60);
        // Front fills only Holder, whose rectangle is left at its defaults, so the tap has to land
        // inside that.
        Input::PushPointer(PointerPhase::Down, 0, {960, 540});
        FrameLoop::Step(1.0f / 60);
        Input::PushPointer(PointerPhase::Up, 0, {960, 540});
        FrameLoop::Step(1.0f / 60);
        // The whole list is compared, so a tap that reached both panels would fail too.
        EXPECT_EQ(clicks, std::vector<std::string>{c.clicked});
    }
}

TEST(CanvasGroupRaycast, InteractableAndAlphaReadUpToAGroupThatIgnoresItsParents) {
    World world;
    GameObject* top = RectTransform::CreateObject("Top");
    auto* outer = top->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    outer->interactable = false;
    GameObject* mid = RectTransform::CreateObject("Mid", top->transform());
    mid->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* leaf = RectTransform::CreateObject("Leaf", mid->transform());
    // The alphas multiply on the way up: 0.5 × 0.5 = 0.25. One group that is not interactable is
    // enough to turn the leaf off.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(leaf), 0.25f);
    EXPECT_FALSE(CanvasGroup::IsInteractable(leaf));
    // Mid now ends the walk upwards, so Top's alpha and its interactable = false no longer count.
    mid->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(leaf), 0.5f);
    EXPECT_TRUE(CanvasGroup::IsInteractable(leaf));
}

} // namespace
