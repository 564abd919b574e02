// How a sequence plays its children.
//
// The sequence's own time (one loop, the "playhead") moves from `from` to
// `to` each update; a child is played only while the playhead crosses its
// span, so a child not reached yet has not captured its start value and a
// finished one is left at its end. Forwards, children go in start order (an
// earlier move writes its end before the next captures its start);
// backwards (a yoyo loop) in reverse. A callback fires when the playhead
// crosses its time, in either direction: forwards on (from, to], backwards on
// [to, from), so one at a turning point fires once. A playhead of -1 means
// "before the start", so callbacks at 0 fire on the first update.
#include <algorithm>
#include <cmath>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void Tween::PlaySequence(double from, double to, bool silent, bool atEnd) {
    if (from < 0) from = -1;
    to = std::max(0.0, to);
    if (duration <= 0) {
        Pass(from, 0.0, silent);
        return;
    }
    auto split = [&](double t, bool end, int& loop, double& pos) {
        loop = static_cast<int>(std::floor(t / duration));
        if (end && loop > 0 && t <= loop * duration) --loop;
        if (loops >= 0 && loop >= loops) loop = loops - 1; // the very end belongs to the last loop
        pos = std::min(t - loop * duration, duration);
    };
    int fromLoop = 0, toLoop = 0;
    double fromPos = -1, toPos = 0;
    if (from >= 0) split(from, false, fromLoop, fromPos);
    split(to, atEnd, toLoop, toPos);
    if (toLoop == fromLoop) {
        PlayLoop(toLoop, fromPos, toPos, silent);
    } else if (toLoop > fromLoop) {
        // Loops skipped whole in one update are not replayed.
        PlayLoop(fromLoop, fromPos, duration, silent);
        if (!Alive()) return;
        if (loopType == LoopType::Yoyo) {
            PlayLoop(toLoop, 0.0, toPos, silent);
        } else {
            Rewind();
            PlayLoop(toLoop, -1.0, toPos, silent);
        }
    } else {
        PlayLoop(fromLoop, fromPos, 0.0, silent);
        if (!Alive()) return;
        PlayLoop(toLoop, duration, toPos, silent);
    }
}

void Tween::PlayLoop(int loop, double from, double to, bool silent) {
    const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    auto head = [&](double pos) { return pos < 0 || !backwards ? pos : duration - pos; };
    Pass(head(from), head(to), silent);
}

void Tween::Pass(double from, double to, bool silent) {
    const bool forwards = to >= from;
    const std::size_t n = entries.size();
    for (std::size_t k = 0; k < n; ++k) {
        Entry& e = entries[forwards ? k : n - 1 - k];
        if (!e.tween) {
            const bool crossed = forwards ? (from < e.start && e.start <= to) : (to <= e.start && e.start < from);
            if (crossed && !silent && e.callback) {
                e.callback();
                if (!Alive()) return;
            }
            continue;
        }
        Tween* c = e.tween;
        if (c->killed) continue;
        if (forwards ? (to < e.start || (from >= e.end && c->completed))
                     : (!c->started || from <= e.start || (to >= e.end && c->completed)))
            continue;
        if (c->bound && !c->TargetAlive()) {
            manager->Drop(c);
            continue;
        }
        c->Goto(std::clamp(to, e.start, e.end) - e.start, false, silent);
        if (!Alive()) return;
    }
}

void Tween::Rewind() {
    for (std::size_t k = entries.size(); k-- > 0;) {
        Tween* c = entries[k].tween;
        if (!c || c->killed || !c->started) continue;
        if (c->bound && !c->TargetAlive()) {
            manager->Drop(c);
            continue;
        }
        c->Goto(0.0, false, true);
    }
}

void Tween::AddEntry(Entry entry) {
    // After any entry with the same start, so equal starts keep their order.
    auto at = std::upper_bound(entries.begin(), entries.end(), entry.start,
                               [](double s, const Entry& e) { return s < e.start; });
    duration = std::max(duration, entry.end);
    entries.insert(at, std::move(entry));
}

} // namespace engine
