#pragma once
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kit/Singleton.h"

class CharacterSelectionDock;
class GameTitleController;
class Introduction;

/// The play scene's answer to the game states: the first title state of
/// each visit runs the introduction, a later one (the back key in a room)
/// shows the title card with its play button, and play hides the card and
/// shows the HUD. Finishes the start once the introduction's bars have closed.
class GameDelegate : public Singleton<GameDelegate> {
public:
    static void Fields(engine::FieldTable<GameDelegate>& t);

    engine::Ref<::CharacterSelectionDock> CharacterSelectionDock;
    engine::Ref<engine::GameObject> FakePlayGroundView; ///< scenery shown until the game has started; destroyed then
    engine::Ref<GameTitleController> GameTitle;          ///< the title card; shown only on a title state after the introduction

    void Start() override;
    void Update() override;

    /// For scene bindings: the generic button sound.
    void PlayGame();
    /// The introduction's bars have closed: the placeholder goes, the dock
    /// fills for the current room and the visit's clock starts.
    void OnGameStartedAfterIntroduction();

    bool isFirstTimeValue() const { return isFirstTime; }

private:
    void OnGameStateChanged();
    void HideTitle();

    bool isFirstTime = true;
    bool titleWanted = false; // a title state asks for the card on the next frame
    engine::Ref<::Introduction> introduction;
};
