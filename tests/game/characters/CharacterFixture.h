/*
 * Gives the character tests their common ground: game types registered against the data in the
 * source tree, and helpers that build characters and wearables. SetUp has to run first, since
 * MakeCharacter loads its template from that data. Both builders run one frame before returning,
 * so tests receive objects that have already been through an update.
 */
#pragma once
#include <cstdlib>
#include <functional>
#include <string>

#include "app/Game.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "game/characters/CaptureCharacter.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterPose.h"
#include "game/characters/CharacterReceiver.h"
#include "game/characters/ReleaseWearable.h"
#include "game/interaction/InteractableWearable.h"
#include "tests/game/interaction/InteractionFixture.h"

namespace charactertest {

using engine::GameObject;
using engine::Vector3;
using interactiontest::Parts;

/// The house camera and kits, characters made from the game's own template,
/// and wearables built like the scenes build them.
class CharacterFixture : public interactiontest::InteractionFixture {
protected:
    void SetUp() override {
        const char* source = std::getenv("PLAYHOUSE_SOURCE_DIR");
        // Without PLAYHOUSE_SOURCE_DIR the path becomes "./data", so the tests then have to be
        // started from the source folder. The last argument replaces a value that is already set.
        setenv("PLAYHOUSE_DATA", (std::string(source ? source : ".") + "/data").c_str(), 1);
        playhouse::Game::RegisterAll();
    }
    void TearDown() override { unsetenv("PLAYHOUSE_DATA"); }

    Character* MakeCharacter(Vector3 position = {0, 0.02f, -3}) {
        auto* prefab = engine::Resources::Load<GameObject>("Prefabs/Character");
        // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value;
        // a failed load is recorded and null is returned.
        EXPECT_TRUE(prefab);
        if (!prefab) return nullptr;
        GameObject* go = engine::Instantiate(prefab);
        go->transform()->SetPosition(position);
        Frames(1);
        return go->GetComponent<Character>();
    }

    struct Wearable {
        Parts parts;
        InteractableWearable* wearable;
    };
    /// An interactable with a wearable facet set up by `configure` before it wakes.
    Wearable MakeWearable(const std::string& name, const std::function<void(InteractableWearable&)>& configure,
                          Vector3 position = {3, 0.5f, 0}) {
        world.BeginBatch();
        Parts p = MakeInteractable(name, position);
        auto* w = p.interactable->gameObject()->AddComponent<InteractableWearable>();
        configure(*w);
        world.EndBatch();
        Frames(1);
        return {p, w};
    }
    static CharacterReceiver* ReceiverOf(Character* c, CharacterBodyPart part) {
        return c->Receiver(part)->GetComponent<CharacterReceiver>();
    }
    // Hands the item straight to the receiver without a pointer gesture; the result tells whether
    // the receiver took it.
    static bool Drop(Character* c, CharacterBodyPart part, Interactable* item) {
        return ReceiverOf(c, part)->OnDragEndedOverThis(item);
    }
    // Reads the part's own flag, so the answer does not change when a parent is deactivated.
    static bool Shown(const engine::Ref<GameObject>& part) { return part->activeSelf(); }
};

inline void Hat(InteractableWearable& w) {
    w.IsWearableOnHead = true;
    w.IsWearableOnHand = false;
}

} // namespace charactertest
