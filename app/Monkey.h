#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MonkeyAllowList.h"
#include "app/MonkeyInvariants.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/math/Vector2.h"

namespace playhouse {

/// The first thing that went wrong in a monkey run.
struct MonkeyBreach {
    int frame = 0;   ///< the frame after which it was found
    long event = 0;  ///< the event being played, from 1
    std::string what;
};

/// Plays like a toddler, one frame at a time on the current world: taps,
/// long presses, drags between what a finger can touch (2D touch areas, UI
/// raycast targets) and random points, fast repeated taps, drags that leave
/// the screen, the back key and the room keys, in whatever scenes are
/// loaded. Every choice comes from the seed, so a run repeats exactly.
/// After each frame it checks the invariants and the error log, and stops at
/// the first breach.
class Monkey {
public:
    explicit Monkey(std::uint64_t seed, float frameSeconds = 1.0f / 60.0f);
    ~Monkey();

    MonkeyAllowList allow = MonkeyAllowList::BuiltIn();
    MonkeyInvariants invariants;
    /// Further checks after each frame; a non-empty answer is a breach.
    std::vector<std::function<std::string()>> extraChecks;
    /// When set, each event is written into `played`, as text.
    bool recordEvents = false;
    std::vector<std::string> played;

    /// Plays `count` events; the first breach, or empty when none.
    std::optional<MonkeyBreach> Run(long count);
    /// "seed S, frame F, event E: what", the line that lets a run be repeated.
    std::string Describe(const MonkeyBreach& breach) const;
    /// The last log lines before now, for the report of a breach.
    const std::deque<engine::LogRecord>& recentLog() const { return recent; }

    /// Writes the seed, frame and event to standard error should the process
    /// crash (a signal, a sanitizer's report, an uncaught exception).
    static void InstallCrashNote();

private:
    enum class Action { Tap, LongPress, DragToObject, DragToPoint, FastTaps, DragOffScreen, Back, RoomKey, Idle };

    void Play(Action action);
    /// One frame, then the checks; false once something broke.
    bool Frame();
    bool Press(engine::PointerPhase phase, const engine::Vector2& at);
    bool Drag(const engine::Vector2& from, const engine::Vector2& to, int moves);
    bool Key(engine::KeyCode key);
    void Note(std::string text);

    /// A point on something a finger can touch, or anywhere on screen.
    engine::Vector2 TouchPoint();
    engine::Vector2 AnyPoint();
    engine::Vector2 OffScreenPoint();
    std::uint64_t Next();
    int Below(int n);

    std::uint64_t seed, state;
    float frameSeconds;
    long event = 0;
    std::optional<MonkeyBreach> breach;
    std::unique_ptr<engine::LogCapture> capture;
    std::deque<engine::LogRecord> recent;
};

} // namespace playhouse
