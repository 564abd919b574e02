/*
 * Plays random touches and keys drawn from a seed and stops at the first sign of trouble. Run
 * draws a weighted action, Play turns it into gestures, and Press and Key push the input and let
 * Frame step the engine. Frame then reads the captured log and runs the checks. A finding goes
 * into `breach`, after which Frame returns false without stepping, which cuts the gesture short
 * and ends Run.
 */
#include "app/Monkey.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Collider2D.h"
#include "engine/input/ScreenPoint.h"
#include "engine/platform/Screen.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook before it ends the process; its header is not always installed.
extern "C" void __sanitizer_set_death_callback(void (*callback)());
#endif

namespace playhouse {

using engine::PointerPhase;
using engine::Vector2;

namespace {

// Written before every event, read only by the crash handlers.
char crashNote[192] = "monkey: crashed before its first event\n";

// Runs inside signal handlers, where stdio and allocation are off limits, so it only writes text
// that was formatted beforehand to standard error.
void WriteCrashNote() {
    const ssize_t ignored = write(2, crashNote, std::strlen(crashNote));
    (void)ignored;
}

#if !defined(__SANITIZE_ADDRESS__)
void OnFatalSignal(int signal) {
    WriteCrashNote();
    // With the default action back in place, the raise ends the process by the same signal, so its
    // exit status still tells the cause; otherwise the signal would come back to this handler.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

std::string Point(const Vector2& p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

std::uint64_t Mix(std::uint64_t z) { // splitmix64's finaliser
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

// The state steps by the same constant Next adds: a seed taken straight into
// it makes seed n + 1 replay seed n one number later, so it is scrambled.
Monkey::Monkey(std::uint64_t runSeed, float frame)
    : seed(runSeed), state(Mix(runSeed ^ 0x5DEECE66Dull)), frameSeconds(frame),
      capture(std::make_unique<engine::LogCapture>(false)) {}

Monkey::~Monkey() = default;

void Monkey::InstallCrashNote() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers keep their own signal handlers and report first.
    __sanitizer_set_death_callback(&WriteCrashNote);
#else
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, &OnFatalSignal);
#endif
    std::set_terminate([] {
        WriteCrashNote();
        std::abort();
    });
}

// Each call moves the state on by one step, so a seed replays a run only while the draws keep
// their number and order; an extra one shifts those that follow.
std::uint64_t Monkey::Next() {
    // splitmix64: the same numbers on every platform and library.
    return Mix(state += 0x9E3779B97F4A7C15ull);
}

// Gives 0 to n - 1: a draw of 13 with n = 5 gives 3. With n of 1 or less it returns 0 without
// drawing, so the sequence does not move on.
int Monkey::Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

// Event numbers start again at 1 with each call, while the random state and `breach` carry over:
// after a breach a further call plays nothing and returns the same one.
std::optional<MonkeyBreach> Monkey::Run(long count) {
    static constexpr std::pair<Action, int> Weights[] = {
        {Action::Tap, 30},      {Action::LongPress, 8},     {Action::DragToObject, 20},
        {Action::DragToPoint, 12}, {Action::FastTaps, 8},   {Action::DragOffScreen, 6},
        {Action::Back, 3},      {Action::RoomKey, 5},       {Action::Idle, 8}};
    int total = 0;
    for (const auto& [action, weight] : Weights) total += weight;
    for (long i = 0; i < count && !breach; ++i) {
        event = i + 1;
        // Frame reads its number after the step, hence the + 1 for the event's first frame.
        // snprintf cuts the text to the buffer and ends it with a zero, which the handler's strlen
        // needs.
        std::snprintf(crashNote, sizeof crashNote, "monkey: crashed at seed %llu, frame %d, event %ld\n",
                      static_cast<unsigned long long>(seed), engine::Time::frameCount() + 1, event);
        // The pick is below the total, so one entry takes it. A pick of 45 passes Tap (45 - 30 =
        // 15) and LongPress (15 - 8 = 7) and lands on DragToObject, as 7 is below 20.
        int pick = Below(total);
        for (const auto& [action, weight] : Weights) {
            if (pick < weight) {
                Play(action);
                break;
            }
            pick -= weight;
        }
    }
    return breach;
}

std::string Monkey::Describe(const MonkeyBreach& b) const {
    return "seed " + std::to_string(seed) + ", frame " + std::to_string(b.frame) + ", event " +
           std::to_string(b.event) + ": " + b.what;
}

void Monkey::Note(std::string text) {
    if (recordEvents) played.push_back(std::move(text));
}

// An event is noted before its first frame, so a breach finds it last in `played`. A false from
// Press or Frame drops the rest of the gesture, the release included.
void Monkey::Play(Action action) {
    switch (action) {
    case Action::Tap: {
        const Vector2 at = TouchPoint();
        Note("tap " + Point(at));
        if (Press(PointerPhase::Down, at)) Press(PointerPhase::Up, at);
        break;
    }
    case Action::LongPress: {
        const Vector2 at = TouchPoint();
        const int frames = 30 + Below(90);
        Note("press " + Point(at) + " for " + std::to_string(frames));
        if (!Press(PointerPhase::Down, at)) break;
        for (int f = 0; f < frames; ++f)
            if (!Frame()) return;
        Press(PointerPhase::Up, at);
        break;
    }
    case Action::DragToObject:
    case Action::DragToPoint:
    case Action::DragOffScreen: {
        const Vector2 from = TouchPoint();
        const Vector2 to = action == Action::DragToObject  ? TouchPoint()
                           : action == Action::DragToPoint ? AnyPoint()
                                                           : OffScreenPoint();
        const int moves = 4 + Below(50);
        Note("drag " + Point(from) + " to " + Point(to) + " in " + std::to_string(moves));
        Drag(from, to, moves);
        break;
    }
    case Action::FastTaps: {
        const Vector2 at = TouchPoint();
        const int taps = 2 + Below(6);
        Note("taps " + Point(at) + " x" + std::to_string(taps));
        for (int t = 0; t < taps; ++t) {
            const Vector2 jitter(static_cast<float>(Below(7) - 3), static_cast<float>(Below(7) - 3));
            if (!Press(PointerPhase::Down, at + jitter) || !Press(PointerPhase::Up, at + jitter)) return;
        }
        break;
    }
    case Action::Back:
        Note("key back");
        Key(engine::KeyCode::Escape);
        break;
    case Action::RoomKey: {
        const bool left = Below(2) == 0;
        Note(left ? "key left" : "key right");
        Key(left ? engine::KeyCode::LeftArrow : engine::KeyCode::RightArrow);
        break;
    }
    case Action::Idle: {
        const int frames = 1 + Below(120);
        Note("wait " + std::to_string(frames));
        for (int f = 0; f < frames; ++f)
            if (!Frame()) return;
        break;
    }
    }
}

bool Monkey::Press(PointerPhase phase, const Vector2& at) {
    engine::Input::PushPointer(phase, 0, at);
    return Frame();
}

// Without a breach this takes moves + 2 frames. The last move lands on `to` itself, where the
// finger lifts: from x 100 to 200 in 4 moves goes 125, 150, 175, 200.
bool Monkey::Drag(const Vector2& from, const Vector2& to, int moves) {
    if (!Press(PointerPhase::Down, from)) return false;
    for (int i = 1; i <= moves; ++i)
        if (!Press(PointerPhase::Move, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves))))
            return false;
    return Press(PointerPhase::Up, to);
}

// The release is pushed after the frame, so the key is not let go within it; the next event's
// first frame is the one that follows the release.
bool Monkey::Key(engine::KeyCode key) {
    engine::Input::PushKey(key);
    const bool ok = Frame();
    engine::Input::PushKeyUp(key);
    return ok;
}

bool Monkey::Frame() {
    if (breach) return false;
    engine::FrameLoop::Step(frameSeconds);
    const int frame = engine::Time::frameCount();
    std::string what;
    // The whole log is walked even after an error is found: `recent` keeps the last 20 records of
    // any level, while `what` keeps the first error the list does not allow.
    for (const engine::LogRecord& record : capture->Records()) {
        if (recent.size() == 20) recent.pop_front();
        recent.push_back(record);
        if (what.empty() && record.level == engine::LogLevel::Error && !allow.Allowing(record.message))
            what = "error logged: " + record.message;
    }
    capture->Clear();
    if (what.empty()) what = invariants.Check(frame);
    for (const auto& check : extraChecks)
        if (what.empty()) what = check();
    if (!what.empty()) breach = MonkeyBreach{frame, event, std::move(what)};
    return !breach;
}

Vector2 Monkey::TouchPoint() {
    // Mostly something a finger can touch, sometimes anywhere at all.
    if (Below(5) == 0) return AnyPoint();
    std::vector<Vector2> points;
    auto add = [&](const engine::Component* c) {
        if (!c->isActiveAndEnabled()) return;
        if (auto p = engine::ScreenPointOf(c->gameObject());
            p && p->x >= 0 && p->y >= 0 && p->x < engine::Screen::width && p->y < engine::Screen::height)
            points.push_back(*p);
    };
    auto& world = engine::World::Current();
    for (const engine::Collider2D* area : world.FindObjectsOfType<engine::Collider2D>()) add(area);
    for (const engine::Graphic* graphic : world.FindObjectsOfType<engine::Graphic>())
        if (graphic->raycastTarget) add(graphic);
    if (points.empty()) return AnyPoint();
    const Vector2 jitter(static_cast<float>(Below(17) - 8), static_cast<float>(Below(17) - 8));
    // The pick is an index, so a replay needs the world to return its objects in the same order.
    // The jitter comes after the bounds test: a target at x = 3 may be touched at x = -5.
    return points[static_cast<std::size_t>(Below(static_cast<int>(points.size())))] + jitter;
}

Vector2 Monkey::AnyPoint() {
    return {static_cast<float>(Below(engine::Screen::width)), static_cast<float>(Below(engine::Screen::height))};
}

Vector2 Monkey::OffScreenPoint() {
    // Past one of the four edges, by up to a few hundred pixels.
    const float beyond = static_cast<float>(20 + Below(300));
    Vector2 p = AnyPoint();
    switch (Below(4)) {
    case 0: p.x = -beyond; break;
    case 1: p.x = static_cast<float>(engine::Screen::width) + beyond; break;
    case 2: p.y = -beyond; break;
    default: p.y = static_cast<float>(engine::Screen::height) + beyond; break;
    }
    return p;
}

} // namespace playhouse
