/*
 * Builds the play scene with a working HUD, characters and introduction for the tests that derive
 * from it. SetUp writes the data files and clears class-level state; a test then calls
 * MakeHudScene once it has chosen a state and room. That call sets the manager first, builds the
 * room scene, wires the HUD objects to their manager by method name, and runs one frame. The
 * pointers kept by the fixture are null until then.
 */
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterPose.h"
#include "game/flow/GameDelegate.h"
#include "game/flow/Introduction.h"
#include "game/interaction/Interactable.h"
#include "game/ui/ButtonFeedback.h"
#include "game/ui/GameTitleController.h"
#include "game/ui/GameUIManager.h"
#include "tests/game/rooms/RoomsFixture.h"
#include "tests/support/DumpQuery.h"

namespace gametest {

/// The rooms' play scene with what the menu hands over to: the HUD (home
/// button, two arrows with feedback, intro bars), the five characters made
/// from the game's template, and the delegate with its introduction.
class HudFixture : public RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        // The characters come from the game's own template, copied beside the test scenes.
        const char* source = std::getenv("PLAYHOUSE_SOURCE_DIR");
        // With the variable unset, the path starts at the current directory, so the tests then
        // have to run from the source root.
        data.Write("resources/Prefabs/Character.json",
                   testsupport::ReadFile(std::string(source ? source : ".") + "/data/resources/Prefabs/Character.json"));
        // Its face is drawn from these recipes.
        for (const char* face : {"MouthOpen", "MouthSmile", "MouthRound", "EyeSmile"})
            data.Write(std::string("models/") + face + ".json",
                       testsupport::ReadFile(std::string(source ? source : ".") + "/data/models/" + face + ".json"));
        // The scene files and this list must be written before LoadBuildList reads them. Tests
        // that leave the play scene load "Menu" or "Second" from here.
        data.Write("scenes/build.json", R"({"scenes": ["Persistent", "First", "Second", "Menu"]})");
        data.Write("scenes/Menu.scene.json", R"({"objects": [{"name": "Menu"}]})");
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
        // These act on the classes before any of their objects exist, so that nothing kept there
        // passes from one test to the next.
        GameUIManager::ResetForTests();
        GameDelegate::ResetForTests();
        Introduction::ResetForTests();
    }

    engine::GameObject* UiObject(const std::string& name, engine::Transform* parent) {
        engine::GameObject* go = engine::RectTransform::CreateObject(name, parent);
        Rect(go)->SetSizeDelta({160, 160});
        go->AddComponent<engine::ui::Image>();
        return go;
    }
    /// A HUD button whose feedback runs `method` of the manager.
    engine::GameObject* HudButton(const std::string& name, engine::Transform* parent, const char* method) {
        engine::GameObject* go = UiObject(name, parent);
        go->AddComponent<engine::ui::Button>();
        auto* feedback = go->AddComponent<ButtonFeedback>();
        // The action is bound by the method's name as text, so renaming it in the manager means
        // changing the string too. `hudObject` must already be set.
        feedback->onTap.push_back({hudObject, method});
        return go;
    }

    /// The play scene, started in `state` (the menu's load leaves GameTitle).
    void MakeHudScene(GameState state = GameState::GameTitle, int chosenRoom = 0) {
        // Room and state are set before the scene is built, so the scene starts up with them
        // already in place.
        manager->numRoom = chosenRoom;
        manager->SetGameState(state);
        MakePlayScene();
        world.BeginBatch();
        engine::GameObject* canvas = engine::RectTransform::CreateObject("HUD");
        canvas->AddComponent<engine::Canvas>();
        // Made before the buttons, because HudButton stores this object as the target of their
        // taps.
        hudObject = engine::RectTransform::CreateObject("GameUIManager", canvas->transform());
        hud = hudObject->AddComponent<GameUIManager>();
        hud->MenuButton = HudButton("Home", canvas->transform(), "OnTapOnHomeButton");
        hud->LeftArrow = HudButton("LeftArrow", canvas->transform(), "OnTapLeftArrow");
        hud->RightArrow = HudButton("RightArrow", canvas->transform(), "OnTapRightArrow");
        // The arrows start switched off, so an arrow that a test finds showing was switched on by
        // the HUD.
        hud->LeftArrow->SetActive(false);
        hud->RightArrow->SetActive(false);
        hud->GameTitleGroup = UiObject("Title", canvas->transform());
        hud->GameIntroGroup = UiObject("IntroBars", canvas->transform());
        // Both bars are children of the group, so switching the group off hides them together.
        hud->GameIntroLowerBar = UiObject("Lower", hud->GameIntroGroup->transform())->transform();
        hud->GameIntroUpperBar = UiObject("Upper", hud->GameIntroGroup->transform())->transform();

        engine::GameObject* group = engine::GameObject::Create("Characters");
        auto* prefab = engine::Resources::Load<engine::GameObject>("Prefabs/Character");
        EXPECT_TRUE(prefab);
        // If the template failed to load, the failure is recorded above and the loop is skipped.
        // The rest of the scene is still built, with `characters` empty.
        for (int i = 0; prefab && i < Introduction::CharacterCount; ++i) {
            engine::GameObject* go = engine::Instantiate(prefab);
            go->transform()->SetParent(group->transform(), false);
            // The characters stand in a row one unit apart: the first at x = 8, the third at x =
            // 10.
            go->transform()->SetPosition({8.0f + static_cast<float>(i), 0.02f, -3.0f});
            characters.push_back(go->GetComponent<Character>());
        }
        fakeView = engine::GameObject::Create("FakePlayGround");
        engine::GameObject* delegateObject = engine::GameObject::Create("GameDelegate");
        // The introduction shares the delegate's object and is wired up before the delegate is
        // added.
        introduction = delegateObject->AddComponent<Introduction>();
        introduction->CharactersGroup = group->transform();
        introduction->Camera = camera->transform();
        delegate = delegateObject->AddComponent<GameDelegate>();
        delegate->FakePlayGroundView = fakeView;
        world.EndBatch();
        Frames(1);
    }

    bool ImageOn(const engine::Ref<engine::GameObject>& arrow) const {
        // Both tests are needed: a closed way can leave the arrow object active and only turn its
        // image off.
        return arrow->activeSelf() && arrow->GetComponent<engine::ui::Image>()->enabled();
    }
    // Goes straight to the button component, so no finger event, hit test or extra frame is
    // involved.
    void Press(const engine::Ref<engine::GameObject>& button) { button->GetComponent<engine::ui::Button>()->Press(); }
    using RoomsFixture::Room;
    // The using-declaration above keeps the base's Room callable, which this overload would
    // otherwise hide.
    int Room() const { return scene->GetActualRoomNumber(); }

    engine::GameObject* hudObject = nullptr;
    GameUIManager* hud = nullptr;
    GameDelegate* delegate = nullptr;
    Introduction* introduction = nullptr;
    // Held as a Ref so that a test can ask whether the placeholder still exists.
    engine::Ref<engine::GameObject> fakeView;
    std::vector<Character*> characters;
};

} // namespace gametest
