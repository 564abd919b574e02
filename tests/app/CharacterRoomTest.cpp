// Children played with as a toddler plays must stay where the child finds
// them: a fast swipe through the line in the kitchen once threw three of them
// into the theatre's part of the house, a character pulled out of the dock
// onto another launched it, and a lost character came back at its start in
// the kitchen whatever room it belonged to.
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/time/Time.h"
#include "engine/input/ScreenPoint.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterSelectionButton.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/rooms/SceneController.h"
#include "tests/app/AppFixture.h"

using nlohmann::json;
using namespace engine;

namespace {

const std::string Dock = "PlayScene:/Main Camera/CharacterDock/BottomAnchor/Strip";

json Steps(std::initializer_list<json> steps) { return json(steps); }

/// A swipe of `frames` moves of (dx, dy) pixels each, one a frame, from (x, y).
json Swipe(float x, float y, float dx, float dy, int frames) {
    json steps = json::array({json{{"down", {x, y}}}});
    for (int i = 1; i <= frames; ++i) steps.push_back(json{{"move", {x + dx * i, y + dy * i}}});
    steps.push_back(json{{"up", {x + dx * frames, y + dy * frames}}});
    return steps;
}

/// A character pulled up out of its dock button and let go at (x, y) after
/// `frames` moves there and `holdSeconds` held still; a slow pull (more than
/// one move) goes straight up first (played by CharacterRoom::Play,
/// which knows where the button is).
json PullFromDock(const std::string& name, float x, float y, int frames, float holdSeconds = 0) {
    return json::array({json{{"pull", name}, {"to", {x, y}}, {"frames", frames}, {"hold", holdSeconds}}});
}


json Concat(std::initializer_list<json> parts) {
    json all = json::array();
    for (const json& part : parts)
        for (const json& step : part) all.push_back(step);
    return all;
}

const json ToKitchen = Steps({{{"wait", 8}}, {{"key", "right"}}, {{"wait", 4}}});
const json ToBathroomWithTheDockOpen = Steps({{{"wait", 8}},
                                              {{"key", "right"}},
                                              {{"wait", 3.5}},
                                              {{"key", "right"}},
                                              {{"wait", 1.5}},
                                              {{"tap", Dock + "/DockButton"}},
                                              {{"wait", 0.8}}});

/// The play scene in place of the menu, played step by step through the
/// runner while every character's speed is watched frame by frame.
class CharacterRoom : public apptest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        world = std::make_unique<World>();
        ASSERT_TRUE(playhouse::Game::Start());
        ASSERT_TRUE(RunnerSettings::Apply("scene", "PlayScene"));
    }
    void TearDown() override {
        world.reset();
        AppFixture::TearDown();
    }

    /// Runs the steps, a wait one frame at a time, watching after each frame.
    void Play(const json& steps) {
        for (const json& step : steps) {
            if (step.contains("pull")) {
                Pull(step["pull"].get<std::string>(), step["to"][0].get<float>(), step["to"][1].get<float>(),
                     step["frames"].get<int>(), step["hold"].get<float>());
            } else if (step.contains("wait")) {
                for (int frames = static_cast<int>(std::lround(step["wait"].get<float>() * 60)); frames > 0; --frames)
                    RunOne(json{{"wait", 1.0 / 60}});
            } else {
                RunOne(step);
            }
        }
    }
    void Pull(const std::string& name, float x, float y, int frames, float holdSeconds) {
        const GameObject* button = nullptr;
        for (CharacterSelectionButton* b : world->FindObjectsOfType<CharacterSelectionButton>())
            if (b->originalCharacter && b->originalCharacter->gameObject()->name() == name && b->touchDetector)
                button = b->touchDetector->gameObject();
        ASSERT_NE(button, nullptr) << name << " has no button in the dock";
        const std::optional<Vector2> from = ScreenPointOf(button);
        ASSERT_TRUE(from);
        json steps = json::array({json{{"down", {from->x, from->y}}}});
        // Slowly: straight up out of the button first, as a careful child does.
        if (frames > 1)
            for (float up : {60.0f, 120.0f, 180.0f}) steps.push_back(json{{"move", {from->x, from->y + up}}});
        for (int i = 1; i <= frames; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(frames);
            steps.push_back(json{{"move", {from->x + (x - from->x) * f, from->y + (y - from->y) * f}}});
        }
        if (holdSeconds > 0) steps.push_back(json{{"wait", holdSeconds}});
        steps.push_back(json{{"up", {x, y}}});
        Play(steps);
    }
    void RunOne(const json& step) {
        playhouse::ScriptRunner runner;
        ASSERT_TRUE(runner.LoadJson(json{{"steps", json::array({step})}}, "inline"));
        ASSERT_TRUE(runner.Run()) << step.dump();
        Watch();
    }

    /// The fastest any character went while free (not held by a finger, a
    /// seat, the dock or a pop back in), not counting the ones a finger held
    /// during the case, which follow the finger and keep their release speed.
    void Watch() {
        const float dt = Time::deltaTime();
        for (Character* c : world->FindObjectsOfType<Character>()) {
            const Interactable* body = c->interactableValue();
            const InteractableDragAndDrop* drag = body ? body->DragAndDrop() : nullptr;
            const bool free = body && !body->GetBusy() && !c->isCharacterInDock && !c->IsCaptured;
            if (drag && drag->IsDragging) held[c] = true;
            const Vector3 p = c->transform()->position();
            auto seen = last.find(c);
            if (seen != last.end() && free && seen->second.free && !held[c] && dt > 0) {
                const Vector3 v = (p - seen->second.position) / dt;
                const float across = std::sqrt(v.x * v.x + v.z * v.z);
                fastest = std::max({fastest, across, v.y});
                if (across > 5 || v.y > 5) fastestWho = c->gameObject()->name();
            }
            last[c] = {p, free};
        }
    }

public:
    Character* Named(CharacterName name) {
        for (Character* c : world->FindObjectsOfType<Character>())
            if (c->CharacterName == name) return c;
        return nullptr;
    }

    /// Where each character is that the child would not find: out of its
    /// room's picture while nothing holds it.
protected:
    std::string OutOfSight() {
        std::string lost;
        for (Character* c : world->FindObjectsOfType<Character>()) {
            if (c->isCharacterInDock || c->IsCaptured) continue;
            const Vector3 p = c->transform()->position();
            if (Interactable::IsOutOfHouse(p) ||
                !SceneController::InRoomSight(c->ActualRoomNumber, p + Vector3(0, Character::SightHeight, 0)))
                lost += c->gameObject()->Path() + " (room " + std::to_string(c->ActualRoomNumber) + ") at x " +
                        std::to_string(p.x) + " z " + std::to_string(p.z) + "; ";
        }
        return lost;
    }

    struct Last {
        Vector3 position;
        bool free = false;
    };
    std::unique_ptr<World> world;
    std::map<Character*, Last> last;
    std::map<Character*, bool> held;
    float fastest = 0;
    std::string fastestWho;
};

TEST_F(CharacterRoom, NoChildIsThrownOutOfItsRoomAndALostOneComesBackWhereItBelongs) {
    struct Case {
        const char* name;
        json steps;
        std::function<void(CharacterRoom&)> plant; // after the steps; none: nothing
        CharacterName who = CharacterName::MATT; // the one the last checks look at
        int room = 1;                            // the room it ends in; -1: parked in the dock
        json after = json::array();              // played after the plant
    };
    const Case cases[] = {
        // 5 frames at about 3,000 px/s, through the line of five.
        {"a fast swipe to the right", Concat({ToKitchen, Swipe(960, 281, 50, 0, 5)})},
        {"a fast swipe to the left", Concat({ToKitchen, Swipe(1133, 311, -60, 0, 5)})},
        {"a swipe a little longer", Concat({ToKitchen, Swipe(960, 281, 50, 0, 10)})},
        {"from the end of the line", Concat({ToKitchen, Swipe(616, 289, 60, 0, 5)})},
        // Gus stands where a quick pull up to (960, 420) puts Mia.
        {"pulled out of the dock straight onto another",
         Concat({ToBathroomWithTheDockOpen, PullFromDock("Gus", 960, 400, 6, 0.6f), Steps({{{"wait", 1.5}}})}),
         [](CharacterRoom& t) { t.Named(CharacterName::GUS)->transform()->SetPosition({27.23f, 0.6f, -3.98f}); },
         CharacterName::MIA, 2, PullFromDock("Mia", 960, 420, 1, 0.3f)},
        // Gus belongs to the bathroom once pulled into it; he started in the kitchen.
        {"lost under the house while its room shows",
         Concat({ToBathroomWithTheDockOpen, PullFromDock("Gus", 960, 400, 6, 0.6f), Steps({{{"wait", 1.5}}})}),
         [](CharacterRoom& t) { t.Named(CharacterName::GUS)->transform()->SetPosition({28, -30, -3}); },
         CharacterName::GUS, 2},
        {"lost out of the house while another room shows",
         Steps({{{"wait", 8}}, {{"key", "right"}}, {{"wait", 3.5}}, {{"key", "right"}}, {{"wait", 1.5}}}),
         [](CharacterRoom& t) { t.Named(CharacterName::MATT)->transform()->SetPosition({28, -30, -3}); },
         CharacterName::MATT, -1},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
            last.clear();
            held.clear();
            fastest = 0;
            fastestWho.clear();
        }
        first = false;
        Play(c.steps);
        if (c.plant) {
            c.plant(*this);
            last.clear(); // the plant's own jump is no speed
        }
        Play(c.after);
        Play(Steps({{{"wait", 3}}}));
        // A push is a child's push, however fast the finger went.
        EXPECT_LE(fastest, InteractableDragAndDrop::PushSpeed * 1.1f) << fastestWho;
        EXPECT_EQ(OutOfSight(), "");
        Character* who = Named(c.who);
        ASSERT_NE(who, nullptr);
        EXPECT_EQ(who->isCharacterInDock, c.room < 0);
        if (c.room >= 0) {
            EXPECT_EQ(who->ActualRoomNumber, c.room);
        }
    }
}

} // namespace
