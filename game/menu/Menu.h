#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "kit/Singleton.h"

class MenuToRoom;

/// The menu scene's root: shows the menu buttons and the start popup when
/// the scene starts, and loads other scenes behind the curtain for buttons.
class Menu : public Singleton<Menu> {
public:
    static void Fields(engine::FieldTable<Menu>& t);

    /// Stored turn of the start popup, read at every visit.
    static constexpr const char* LastPopupShowedKey = "LastPopupShowed";

    std::vector<engine::Ref<MenuToRoom>> menuToRoom; ///< the room buttons of the scene

    void Start() override;

    void InScene();
    /// Loads `name` behind the curtain in its loading mode; that scene opens
    /// the curtain itself.
    void Minigame(const std::string& name);

private:
    engine::Routine LoadMinigame(std::string name);
};
