#pragma once
#include "engine/time/AsyncOperation.h"
#include "engine/time/Routine.h"

/// What the menu's loads share: the persistent buttons, the curtain's
/// loading mode and the hand-over of a load.
namespace menu {

/// Shows or hides UIController.btnGroup; nothing without a UI controller.
void SetMenuButtonsActive(bool active);
/// Closes the curtain in its loading mode (no callback); the scene that
/// loads opens it.
void CloseCurtainForLoading();
/// Holds `load` back, then every frame until it is done: once it has
/// reached 0.9, lets it activate and sets GameTitle. The state is set before
/// activation because the routine's owner goes with the scene the load replaces.
engine::Routine ActivateWhenReady(engine::AsyncOperationPtr load);

} // namespace menu
