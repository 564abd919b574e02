#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

/// A button of another scene that goes back to the menu behind the curtain.
class BackToMenu : public engine::Component {
public:
    static void Fields(engine::FieldTable<BackToMenu>& t);

    static constexpr const char* MenuSceneName = "Menu";

    bool isLeft = false; ///< turn the screen to landscape-left first

    void GotoMenu();
};
