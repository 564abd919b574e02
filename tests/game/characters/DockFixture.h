/*
 * Builds a dock scene for tests and gives them a finger to work it with. MakeDock creates rooms,
 * effects, dock and characters in one batch and fills the member pointers; OpenDock, GoToRoom,
 * Tap, Swipe and PullOut then act on them through pointer events, room changes and frames, and the
 * small query helpers read the result back. The members are plain pointers to engine objects, so
 * they are good only between MakeDock and ClearDock. A second MakeDock without ClearDock would
 * append to the vectors.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/input/Input.h"
#include "game/characters/CharacterSelectionArrowTouchDetector.h"
#include "game/characters/CharacterSelectionButton.h"
#include "game/characters/CharacterSelectionButtonTouchDetector.h"
#include "game/characters/CharacterSelectionDetector.h"
#include "game/characters/CharacterSelectionDock.h"
#include "game/characters/CharacterSelectionDockSlider.h"
#include "game/props/EffectsController.h"
#include "game/rooms/RoomController.h"
#include "game/rooms/SceneController.h"
#include "tests/game/characters/CharacterFixture.h"

namespace charactertest {

/// Three rooms, a dock laid out under the camera as the play scene lays it
/// out, a pool of dust bursts, and characters made from the game's template
/// with a button each. The characters start in room 1; the camera shows room 0.
class DockFixture : public CharacterFixture {
protected:
    static constexpr float ViewScale = 0.28f;

    void SetUp() override {
        CharacterFixture::SetUp();
        // Both controllers keep static state, so what an earlier test left has to go before new
        // ones are made. The sounds object used below comes from the base fixture, whose SetUp
        // therefore runs first.
        SceneController::ResetForTests();
        EffectsController::ResetForTests();
        // Each sound gets a clip of its own, so that Played can tell them apart by pointer.
        sounds->OpenWindow = Clip("OpenWindow");
        sounds->CloseWindow = Clip("CloseWindow");
        sounds->ParentalGateWrongButton = Clip("ParentalGateWrongButton");
    }

    /// `count` characters and buttons; the scene starts with one frame.
    void MakeDock(int count) {
        world.BeginBatch();
        scene = GameObject::Create("SceneController")->AddComponent<SceneController>();
        scene->MainCamera = camera;
        scene->Musics.emplace_back(Clip("Track"));
        for (int i = 0; i < 3; ++i) {
            GameObject* roomObject = GameObject::Create("Room" + std::to_string(i));
            roomObject->transform()->SetPosition({19.0f * static_cast<float>(i), 0, 0});
            auto* room = roomObject->AddComponent<RoomController>();
            room->RoomNumber = i;
            scene->RoomList[static_cast<std::size_t>(i)] = room;
            rooms.push_back(room);
        }
        GameObject* effectsObject = GameObject::Create("Effects");
        effects = effectsObject->AddComponent<EffectsController>();
        GameObject* pool = GameObject::Create("Dust", effectsObject->transform());
        for (int i = 0; i < 4; ++i) {
            // The bursts start inactive and do not loop, so the number of active ones tells a test
            // how many puffs have been set off.
            GameObject* burst = GameObject::Create("Dust" + std::to_string(i), pool->transform());
            burst->AddComponent<engine::ParticleSystem>()->loop = false;
            burst->SetActive(false);
        }
        effects->DustParticles = pool;

        GameObject* dockObject = GameObject::Create("CharacterDock", camera->transform());
        // Has to be set before the arrows, the detector and the buttons' touch detectors are made,
        // as each of them is handed this pointer.
        dock = dockObject->AddComponent<CharacterSelectionDock>();
        scene->CharacterSelection = dock;
        dock->bottomRightAnchor = GameObject::Create("BottomRightAnchor", dockObject->transform())->transform();
        GameObject* bottom = GameObject::Create("BottomAnchor", dockObject->transform());
        dock->bottomAnchor = bottom->transform();
        GameObject* strip = GameObject::Create("Strip", bottom->transform());
        GameObject* group = GameObject::Create("CharactersGroup", strip->transform());
        dock->charactersGroup = group->transform();
        // The right arrow brings the buttons hidden on the right in: the row steps left.
        dock->leftCharacterArrow = Arrow("LeftArrow", strip, +1, -1.95f);
        dock->rightCharacterArrow = Arrow("RightArrow", strip, -1, 1.95f);
        GameObject* detectorObject = GameObject::Create("Detector", strip->transform());
        detectorObject->SetLayer(InteractableDragAndDrop::ReceiverLayer);
        detectorObject->transform()->SetLocalPosition({0, 0.5f, 0});
        auto* box = detectorObject->AddComponent<engine::BoxCollider>();
        // A trigger, so a dragged character can pass into the box without being pushed away. Being
        // 1.6 high around y 0.5, it reaches from -0.3 to 1.3 in the strip's space.
        box->SetIsTrigger(true);
        box->SetSize({6, 1.6f, 0.4f});
        detector = detectorObject->AddComponent<CharacterSelectionDetector>();
        detector->dock = dock;
        GameObject* handle = GameObject::Create("DockButton", strip->transform());
        dock->dockButton = handle->transform();
        handle->AddComponent<engine::BoxCollider2D>()->size = {0.5f, 0.4f};
        slider = handle->AddComponent<CharacterSelectionDockSlider>();
        slider->selectionDock = dock;
        slider->dockTransform = strip->transform();
        slider->dragger = GameObject::Create("Dragger", handle->transform())->transform();
        dock->slider = slider;

        for (int i = 0; i < count; ++i) {
            auto* prefab = engine::Resources::Load<GameObject>("Prefabs/Character");
            Character* character = engine::Instantiate(prefab)->GetComponent<Character>();
            character->gameObject()->SetName("Character" + std::to_string(i));
            characters.push_back(character);
            GameObject* buttonObject = GameObject::Create("Button" + std::to_string(i), group->transform());
            GameObject* view = GameObject::Create("View", buttonObject->transform());
            view->transform()->SetLocalScale({ViewScale, ViewScale, ViewScale});
            GameObject* touch = GameObject::Create("TouchDetector", buttonObject->transform());
            // The touch area lies above the button's origin, which is why ScreenOf aims at the
            // collider's centre and not at the button's position.
            touch->transform()->SetLocalPosition({0, 0.3f, -0.1f});
            touch->AddComponent<engine::BoxCollider2D>()->size = {0.6f, 0.7f};
            touch->AddComponent<CharacterSelectionButtonTouchDetector>()->dock = dock;
            auto* button = buttonObject->AddComponent<CharacterSelectionButton>();
            button->originalCharacter = character;
            button->posY = 0.05f;
            buttons.push_back(button);
        }
        world.EndBatch();
        // Joining room 1 while the camera shows room 0 is what brings all the characters into the
        // row, since those in the room on show are left out of it.
        for (Character* c : characters) rooms[1]->OnCharacterJoined(c);
        Frames(1);
    }

    /// Destroys what MakeDock made, so a table's next case starts afresh.
    void ClearDock() {
        engine::Object::Destroy(scene->gameObject());
        engine::Object::Destroy(effects->gameObject());
        for (RoomController* r : rooms) engine::Object::Destroy(r->gameObject());
        engine::Object::Destroy(dock->gameObject());
        // Characters are destroyed one by one because they may hang under a room or a button by
        // now. Buttons, arrows and detector go with the dock object above them.
        for (Character* c : characters) engine::Object::Destroy(c->gameObject());
        rooms.clear();
        characters.clear();
        buttons.clear();
        // The frame lets the Destroy calls take effect before the static state is reset and the
        // next MakeDock begins.
        Frames(1);
        SceneController::ResetForTests();
        EffectsController::ResetForTests();
    }

    GameObject* Arrow(const std::string& name, GameObject* strip, float delta, float x) {
        GameObject* arrow = GameObject::Create(name, strip->transform());
        arrow->transform()->SetLocalPosition({x, 0.3f, -0.2f});
        arrow->AddComponent<engine::BoxCollider2D>()->size = {0.3f, 0.4f};
        arrow->AddComponent<CharacterSelectionArrowTouchDetector>()->characterSelectionDock = dock;
        arrow->GetComponent<CharacterSelectionArrowTouchDetector>()->delta = delta;
        return arrow;
    }

    /// Opens the dock as a tap on the handle does and lets the buttons rise.
    void OpenDock() {
        Tap(ScreenOf(slider->transform()->position()));
        Seconds(0.6f);
    }
    /// Moves the camera to `room` and waits for the move to finish.
    void GoToRoom(int room) {
        // ChangeRoom takes a step and not a room number: going from room 0 to room 2 passes 2,
        // going from 2 back to 1 passes -1.
        scene->ChangeRoom(room - scene->GetActualRoomNumber());
        Seconds(1.1f);
    }

    engine::Vector2 ScreenOf(Vector3 point) const {
        Vector3 s = camera->WorldToScreenPoint(point);
        return {s.x, s.y};
    }
    engine::Vector2 ScreenOf(CharacterSelectionButton* button) const {
        return ScreenOf(button->touchDetector->worldCenter());
    }
    // Pointer 0 is the one finger used throughout. A frame runs after each event, so each is
    // handled by itself and a long move can be split into steps that the game sees one after
    // another.
    static void Finger(engine::PointerPhase phase, engine::Vector2 at) {
        engine::Input::PushPointer(phase, 0, at);
        Frames(1);
    }
    static void Tap(engine::Vector2 at) {
        Finger(engine::PointerPhase::Down, at);
        Finger(engine::PointerPhase::Up, at);
    }
    /// Down at `from`, `steps` moves to `to`, and up there unless `release` is false.
    static void Swipe(engine::Vector2 from, engine::Vector2 to, int steps = 10, bool release = true) {
        // The last step has i equal to steps and lands on the end point. If both points are the
        // same the moves are still sent, which is how the swipe table makes its tap case.
        Finger(engine::PointerPhase::Down, from);
        for (int i = 1; i <= steps; ++i)
            Finger(engine::PointerPhase::Move, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        if (release) Finger(engine::PointerPhase::Up, to);
    }

    bool Played(engine::AudioClip* clip) const {
        // Compares the clip set on each channel and does not ask whether it is still sounding.
        // Empty channels are skipped.
        for (const auto& source : kit->sfxChannels)
            if (source && source->clip.get() == clip) return true;
        return false;
    }
    struct Pull {
        CharacterSelectionButton* button;
        Character* character;
        engine::Vector2 from; ///< where the finger went down
    };
    /// The finger goes down on the button at `slot` of the row and moves up by `pixels`;
    /// with `release` it lets go there.
    Pull PullOut(int slot, float pixels, bool release) {
        // The button is looked up before the swipe, since a pull takes it off the active row and
        // the slot may then hold a neighbour.
        CharacterSelectionButton* button = dock->activeButtonsValue()[static_cast<std::size_t>(slot)].get();
        engine::Vector2 from = ScreenOf(button);
        Swipe(from, from + engine::Vector2{0, pixels}, 10, release);
        return {button, button->originalCharacter.get(), from};
    }

    float GroupX() const { return dock->charactersGroup->localPosition().x; }
    int ActiveCount() const { return static_cast<int>(dock->activeButtonsValue().size()); }
    int ActiveBursts() const {
        int n = 0;
        for (int i = 0; i < effects->DustParticles->transform()->childCount(); ++i)
            n += effects->DustParticles->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

    SceneController* scene = nullptr;
    std::vector<RoomController*> rooms;
    EffectsController* effects = nullptr;
    CharacterSelectionDock* dock = nullptr;
    CharacterSelectionDockSlider* slider = nullptr;
    CharacterSelectionDetector* detector = nullptr;
    // characters[i] belongs to buttons[i], in order of creation, whereas the dock's active row
    // runs the other way: with three, its first entry is buttons[2].
    std::vector<Character*> characters;
    std::vector<CharacterSelectionButton*> buttons;
};

} // namespace charactertest
