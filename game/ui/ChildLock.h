#pragma once
#include <string_view>

/// The grown-ups' setting that keeps a toddler inside the fullscreen game:
/// while the game plays fullscreen the window takes the keyboard (the keys
/// that would leave the game come to it, Escape stays the back key), and
/// closing the window or the quit dialog's "Yes" ask through the parental
/// gate first. A window that is not fullscreen closes and quits as ever.
/// On unless a grown-up switched it off.
class ChildLock {
public:
    ChildLock() = delete;

    static constexpr std::string_view PrefKey = "ChildLock";
    /// The gate's reason when the lock asks before the game quits.
    static constexpr std::string_view GateReason = "Quit";

    /// The grown-up's stored choice, else the default.
    static bool IsOn();
    static void Set(bool on);
    /// The lock is on and the game plays fullscreen.
    static bool Holds();

    /// Hands the lock to the platform: the keyboard wish and the guard on
    /// closing the window. Called by the persistent UI; Release undoes it.
    static void Install();
    static void Release();
    /// The quit dialog's "Yes": through the gate while the lock holds, else at once.
    static void Quit();

    /// The setting where no grown-up has chosen yet (on; the runner's "childLock" setting changes it).
    static inline bool defaultOn = true;
    static void RegisterRunnerSetting();
    static void ResetForTests() { defaultOn = true; }

private:
    /// True when the request is held: the gate is open, or already was.
    static bool AskTheGate();
};
