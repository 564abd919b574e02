#pragma once
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "kit/Singleton.h"

class CharacterSelectionDock;
class Interactable;

/// Sets the play scene up on its first title state: the camera at its start,
/// the five characters at rest in the kitchen (room 1), then the move to the
/// room chosen in the menu, and the hand-over to the HUD and the dock.
class Introduction : public Singleton<Introduction> {
public:
    static void Fields(engine::FieldTable<Introduction>& t);

    static constexpr engine::Vector3 CameraPosition{0.0f, 5.0f, -9.7f};
    static constexpr float CameraPitch = 22.0f; ///< degrees down about x
    static constexpr int StartingRoom = 1;      ///< where every character begins
    static constexpr int CharacterCount = 5;

    engine::Ref<::CharacterSelectionDock> CharacterSelectionDock;
    engine::Ref<engine::Transform> CharactersGroup; ///< its children with a Character are the characters
    engine::Ref<engine::Transform> Camera;          ///< the play camera; empty means the main camera

    void Awake() override;
    void Start() override;

    /// Called by the game delegate once per play scene load.
    void ShowIntroduction();

    const std::vector<engine::Ref<::Interactable>>& childrenValue() const { return children; }

private:
    void PlaceCamera() const;
    void PutAtRestInStartingRoom(::Interactable* child) const;
    int ChosenRoom() const;

    std::vector<engine::Ref<::Interactable>> children;
    bool shown = false;
};
