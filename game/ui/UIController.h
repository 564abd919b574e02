#pragma once
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "kit/Singleton.h"

class BramwickCurtain;

/// The persistent UI every scene shares, kept across scene loads. On the
/// first title screen it runs the start-up sequence: the curtain opens and
/// the menu buttons appear.
class UIController : public Singleton<UIController> {
public:
    static void Fields(engine::FieldTable<UIController>& t);

    /// Seconds from the first title screen to the curtain's delayed opening.
    static constexpr float StartUpCurtainDelay = 1.0f;
    /// Seconds from that opening call to the buttons.
    static constexpr float StartUpButtonsDelay = 2.0f;

    bool isLoadingScence = false; ///< a load in the curtain's loading mode is under way
    engine::Ref<BramwickCurtain> curtain;
    engine::Ref<engine::GameObject> btnGroup; ///< the menu buttons; hidden while scenes change
    bool debugUIController = false;           ///< log popup events

    void Awake() override;
    void Start() override;

    bool isShowingGameTitleForFirstTime() const { return showingGameTitleForFirstTime; }

private:
    void OnGameStateChanged();
    engine::Routine StartUpSequence();

    bool showingGameTitleForFirstTime = true;
};
