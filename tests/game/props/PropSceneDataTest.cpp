/*
 * Builds small rooms as JSON text, loads them through SceneLoader and compares the result with the
 * expected error. A case with an empty error must load; any other must fail, log the given text
 * and leave the scene without roots. The rooms come from two lambdas, one for a bathtub's clothes
 * and one for a ride's chairs.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneLoader.h"
#include "tests/game/interaction/InteractionFixture.h"

namespace {

/// Lists of references in the props' data: a hole or an object named twice
/// is refused when the room loads, naming the file, object and field.
class PropSceneData : public interactiontest::InteractionFixture {
protected:
    // The rooms name their components as text, such as "Bathtub" or "Ride", so the game's types
    // are registered before anything loads.
    void SetUp() override { playhouse::Game::RegisterAll(); }
};

TEST_F(PropSceneData, ListsOfPropPartsNameEachObjectOnce) {
    struct Case {
        const char* name;
        const char* objects; // the room's objects, JSON
        const char* error;   // empty: loads
    };
    const char* clothes = R"({"name": "Cap", "components": [{"type": "Interactable"}]},
                             {"name": "Dress", "components": [{"type": "Interactable"}]})";
    // Both arguments are pasted in as raw JSON, so callers bring their own brackets and quotes.
    auto tub = [&](const char* boy, const char* girl) {
        return std::string(clothes) + R"(, {"name": "Tub", "components": [{"type": "Bathtub", "fields": {
            "BoyClothes": )" + boy + R"(, "GirlClothes": )" + girl + "}}]}";
    };
    // The cases keep only c_str() pointers into these arrays, so the strings must stay alive and
    // unchanged until the loop ends.
    const std::string tubs[] = {tub(R"(["Cap"])", R"(["Dress"])"), tub(R"(["Cap", null])", "[]"),
                                tub("[]", R"(["Dress", "Cap", "Dress"])")};
    // Chair A always points to Ride; secondRide chooses where chair B points. That lets the list
    // and the chairs' own references disagree in either direction.
    auto ride = [](const char* list, const char* secondRide) {
        return std::string(R"({"name": "Ride", "components": [{"type": "Ride", "fields": {"chairs": )") + list +
               R"(}}]}, {"name": "Other", "components": [{"type": "Ride"}]},
                  {"name": "A", "components": [{"type": "PlaygroundChair", "fields": {"ride": "Ride"}}]},
                  {"name": "B", "components": [{"type": "PlaygroundChair", "fields": {"ride": )" + secondRide + "}}]}";
    };
    const std::string rides[] = {ride(R"(["A", "B"])", R"("Ride")"), ride(R"(["A", null])", R"("Ride")"),
                                 ride(R"(["A", "B"])", R"("Other")"), ride(R"(["A"])", R"("Ride")")};
    // Indexes in the messages count from 0: in ["Dress", "Cap", "Dress"] entry [2] repeats entry
    // [0]. Some texts give only part of the message, leaving out the file or object.
    const Case cases[] = {
        {"a tub with one piece of each set", tubs[0].c_str(), ""},
        {"a ride with its two chairs", rides[0].c_str(), ""},
        {"a hole among the chairs", rides[1].c_str(), "component Ride, field 'chairs': [1] names nothing"},
        {"a chair of another ride", rides[2].c_str(), "field 'chairs': [1] B belongs to Other"},
        {"a chair its ride does not list", rides[3].c_str(),
         "object 'B', component PlaygroundChair, field 'ride': Ride does not list this chair"},
        {"a hole in the boy's set", tubs[1].c_str(), "room.json: object 'Tub', component Bathtub, field 'BoyClothes': [1] names nothing"},
        {"the girl's dress twice", tubs[2].c_str(),
         "room.json: object 'Tub', component Bathtub, field 'GirlClothes': [2] names the same object as [0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads into a scene of its own, so the root count below reflects this load
        // alone.
        engine::Scene* scene = world.CreateScene(std::string("Room ") + c.name);
        engine::LogCapture log;
        const bool ok = engine::SceneLoader::LoadInto(
            scene, engine::Json::parse(std::string(R"({"objects": [)") + c.objects + "]}"), "room.json");
        EXPECT_EQ(ok, std::string(c.error).empty());
        if (!ok) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error))
                << (log.Records().empty() ? "" : log.Records()[0].message);
            EXPECT_EQ(scene->rootCount(), 0) << "nothing of the room is left half-loaded";
        }
    }
}

} // namespace
