/*
 * Checks that the scene controller counts an instrument while a character wears it and drops it
 * from the count on release. The controller is created on top of the character fixture, and the
 * count is read from a state dump instead of the object itself.
 */
#include "engine/scene/StateDump.h"
#include "game/interaction/InteractableMusicInstrument.h"
#include "game/rooms/SceneController.h"
#include "tests/game/characters/CharacterFixture.h"

using namespace charactertest;

namespace {

class MusicInstrument : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        SceneController::ResetForTests();
        world.BeginBatch();
        GameObject::Create("SceneController")->AddComponent<SceneController>();
        world.EndBatch();
        Frames(1);
    }
    /// The band's count of instruments held, as the dump shows it.
    static int Playing() {
        const engine::Json dump = engine::StateDump::Capture();
        for (const auto& scene : dump["scenes"])
            for (const auto& o : scene["objects"])
                for (const auto& c : o["components"])
                    if (c["type"] == "SceneController") return c["fields"]["actualPlayingInstruments"];
        // Reached only when no dumped object carries the controller. The -1 matches neither
        // expected count, so the calling check fails as well.
        ADD_FAILURE() << "no SceneController";
        return -1;
    }
};

TEST_F(MusicInstrument, TheBandHearsAnInstrumentPickedUpAndPutDown) {
    Character* character = MakeCharacter();
    Wearable drum = MakeWearable("Drum", [](InteractableWearable& w) {
        // The drum fits a hand but not the head, which suits the drop on the left arm below.
        w.IsWearableOnHand = true;
        w.IsWearableOnHead = false;
        w.gameObject()->AddComponent<InteractableMusicInstrument>()->Instrument = MusicInstruments::DRUM;
    });
    ASSERT_TRUE(Drop(character, CharacterBodyPart::LEFTARM, drum.parts.interactable));
    EXPECT_EQ(Playing(), 1);
    drum.wearable->ReleaseFromWearing(false);
    EXPECT_EQ(Playing(), 0);
}

} // namespace
