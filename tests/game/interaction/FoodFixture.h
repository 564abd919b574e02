#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneLoader.h"
#include "game/interaction/IServingEvents.h"
#include "game/interaction/InteractableCluster.h"
#include "game/interaction/InteractableDisposable.h"
#include "game/interaction/InteractableEatable.h"
#include "game/interaction/InteractableServing.h"
#include "game/interaction/ReceiverCluster.h"
#include "game/interaction/ServingReceiver.h"
#include "tests/game/characters/CharacterFixture.h"

namespace foodtest {

using engine::GameObject;
using engine::Vector3;
using interactiontest::Parts;

/// Counts the pours a server reports.
class ServedProbe : public engine::Component, public IServingEvents {
public:
    void OnServedContent() override { ++served; }
    int served = 0;
};

struct Food {
    Parts parts;
    InteractableEatable* eatable;
};

/// A character, the shared eating and refill sounds, and food, servers and
/// holders built the way the rooms build them.
class FoodFixture : public charactertest::CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        sounds->KidEating = eating = Clip("KidEating");
        sounds->KidDrinking = drinking = Clip("KidDrinking");
        sounds->OnFoodRefill = foodRefill = Clip("OnFoodRefill");
        sounds->OnLiquidRefill = liquidRefill = Clip("OnLiquidRefill");
    }

    /// Food with `stages` views and `alternatives` alternative contents under
    /// its View; `configure` adds facets or settings before it wakes.
    Food MakeFood(const std::string& name, int stages, const std::function<void(InteractableEatable&)>& configure = {},
                  int alternatives = 0, Vector3 position = {3, 0.5f, 0}, bool wake = true) {
        world.BeginBatch();
        Parts p = MakeInteractable(name, position);
        auto* e = p.interactable->gameObject()->AddComponent<InteractableEatable>();
        e->IsEmpty = false;
        for (int i = 0; i < stages; ++i)
            e->FoodViews.emplace_back(GameObject::Create("Stage" + std::to_string(i), p.view->transform()));
        for (int i = 0; i < alternatives; ++i)
            e->AlternativeViews.emplace_back(GameObject::Create("Other" + std::to_string(i), p.view->transform()));
        if (configure) configure(*e);
        world.EndBatch();
        if (wake) Frames(1);
        return {p, e};
    }

    /// A server of `type` with a probe for its pours.
    Parts MakeServer(const std::string& name, InteractableType type, int refillType = 0) {
        world.BeginBatch();
        Parts p = MakeInteractable(name, {-3, 0.5f, 0});
        p.interactable->InteractableType = type;
        p.interactable->gameObject()->AddComponent<InteractableServing>()->RefillType = refillType;
        p.interactable->gameObject()->AddComponent<ServedProbe>();
        world.EndBatch();
        Frames(1);
        return p;
    }

    static ServingReceiver* ServingOn(const Food& container, InteractableType accepts) {
        GameObject* go = GameObject::Create("Serving", container.parts.interactable->transform());
        auto* receiver = go->AddComponent<ServingReceiver>();
        receiver->Interactable = container.parts.interactable;
        receiver->InteractableToServe = accepts;
        return receiver;
    }

    /// Holds `food` over the character's head for `seconds`, as the drag
    /// does: one over-call per frame.
    void HoldOverHead(Character* character, const Food& food, float seconds) {
        CharacterReceiver* head = ReceiverOf(character, CharacterBodyPart::HEAD);
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            head->OnDraggingOver(food.parts.interactable);
            Frames(1);
        }
    }
    void StartDrag(const Parts& p) {
        auto e = Pointer(960, 540);
        p.drag->OnBeginDrag(e);
    }
    void EndDrag(const Parts& p) {
        auto e = Pointer(960, 540);
        p.drag->OnEndDrag(e);
    }
    /// Whether `clip` is on any effects channel.
    bool Played(const engine::AudioClip* clip) const {
        for (const auto& source : kit->sfxChannels)
            if (source && source->clip.get() == clip) return true;
        return false;
    }
    /// Distance on the floor plane: respawned objects settle onto the floor.
    static float Across(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, 0, a.z - b.z).magnitude(); }
    static std::vector<bool> Stages(const InteractableEatable& e) {
        std::vector<bool> shown;
        for (const auto& v : e.FoodViews) shown.push_back(v->activeSelf());
        return shown;
    }

    /// Loads `objects` as a scene; an empty `error` means it must load, else
    /// the load must fail with that text in its error and leave nothing behind.
    void ExpectLoad(const std::string& name, const std::string& objects, const std::string& error) {
        engine::Scene* scene = world.CreateScene("Room " + name);
        engine::LogCapture log;
        const bool ok =
            engine::SceneLoader::LoadInto(scene, engine::Json::parse("{\"objects\": [" + objects + "]}"), "room.json");
        ASSERT_EQ(ok, error.empty()) << (log.Records().empty() ? "" : log.Records()[0].message);
        if (ok) return;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, error)) << log.Records()[0].message;
        EXPECT_EQ(scene->rootCount(), 0);
    }

    engine::AudioClip* eating = nullptr;
    engine::AudioClip* drinking = nullptr;
    engine::AudioClip* foodRefill = nullptr;
    engine::AudioClip* liquidRefill = nullptr;
};

} // namespace foodtest
