#pragma once
#include <string_view>

namespace services {

/// The grown-ups' setting that keeps ads within the children's-app rules of
/// the stores: no opening ad, every full-screen ad and break closable within
/// a few seconds, one ad placement on screen at a time, and no ad in answer
/// to a grown-up's own popup. On unless a grown-up switched it off.
class FamiliesMode {
public:
    FamiliesMode() = delete;

    static constexpr std::string_view PrefKey = "FamiliesMode";
    /// Longest wait, in seconds, before a full-screen ad or break can be closed.
    static constexpr int MaxCloseSeconds = 5;

    /// The grown-up's stored choice, else the default.
    static bool IsOn();
    static void Set(bool on);
    /// The seconds a countdown of `seconds` may last in the current mode.
    static float CapCloseSeconds(float seconds);
    static int CapCloseSeconds(int seconds);

    /// The mode where no grown-up has chosen yet (on; the runner's "families" setting changes it).
    static inline bool defaultOn = true;
    static void RegisterRunnerSetting();
    static void ResetForTests() { defaultOn = true; }
};

} // namespace services
