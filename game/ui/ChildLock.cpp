#include "game/ui/ChildLock.h"

#include <string>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/StoredSwitch.h"
#include "engine/platform/Screen.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/UIController.h"

bool ChildLock::IsOn() { return engine::StoredSwitch::IsOn(PrefKey, defaultOn); }

void ChildLock::Set(bool on) {
    engine::StoredSwitch::Set(PrefKey, on);
    engine::Application::keyboardGrabInFullscreen = on;
}

bool ChildLock::Holds() { return IsOn() && engine::Screen::fullScreen; }

void ChildLock::Install() {
    engine::Application::keyboardGrabInFullscreen = IsOn();
    engine::Application::SetQuitGuard([] { return Holds() && AskTheGate(); });
}

void ChildLock::Release() {
    engine::Application::keyboardGrabInFullscreen = false;
    engine::Application::SetQuitGuard({});
}

void ChildLock::Quit() {
    if (Holds() && AskTheGate()) return;
    engine::Application::Quit();
}

bool ChildLock::AskTheGate() {
    engine::World* world = engine::World::TryCurrent();
    UIController* ui = world ? world->FindObjectOfType<UIController>() : nullptr;
    ParentalGate* gate = ui ? ui->parentalGate.get() : nullptr;
    // Without a gate there is no one to ask: a lock that cannot open must not trap the player.
    if (!gate) return false;
    // Already asking (the window's close comes twice: the window, then the
    // application), or asking for something else: one gate at a time.
    if (ui->actualPopup() == gate) return true;
    engine::Debug::Log("[ChildLock] leaving the game asks a grown-up first");
    gate->Show(std::string(GateReason), [] { engine::Application::Quit(); });
    return true;
}

void ChildLock::RegisterRunnerSetting() {
    engine::StoredSwitch::RegisterDefault(
        "childLock", defaultOn,
        "on or off: the fullscreen child lock until a grown-up switches it in the settings panel (default on)");
}
