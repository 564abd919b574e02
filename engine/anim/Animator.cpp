/*
 * Moves a playhead through one keyframed state at a time, calls the methods named by the events it
 * passes and writes the curve values to transforms. Play picks the state, rewinds it and poses it
 * at once; after that Update advances the time, fires the events of the stretch just covered and
 * then applies the pose. Event receivers run in the middle of Update and may play another state,
 * so the index of the current state is compared again after they return. Targets found by path are
 * kept between frames until the state or the transform tree changes.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
constexpr int MaxLoopsPerStep = 8; // a stall fires each event at most this often

// Bit for bit: any real change is written.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
} // namespace

void AnimationKey::Fields(FieldTable<AnimationKey>& t) {
    t.Field("time", &AnimationKey::time);
    t.Field("value", &AnimationKey::value);
}

void AnimationCurve::Fields(FieldTable<AnimationCurve>& t) {
    t.Field("path", &AnimationCurve::path);
    t.Field("property", &AnimationCurve::property);
    t.Field("keys", &AnimationCurve::keys);
}

// Keys must be in ascending time. With keys at 0 and 2 seconds, time 0.5 gives t = 0.25 between
// their values. Two keys at the same time make a jump: the first one counts at that time, the
// second just after it.
Vector3 AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& b = keys[i];
        // Stops at the first key that is not before the time, so the key ahead of it starts the
        // segment.
        if (time > b.time) continue;
        const AnimationKey& a = keys[i - 1];
        const float span = b.time - a.time;
        const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
        return Vector3::LerpUnclamped(a.value, b.value, t);
    }
    return keys.back().value;
}

void AnimationEvent::Fields(FieldTable<AnimationEvent>& t) {
    t.Field("time", &AnimationEvent::time);
    t.Field("function", &AnimationEvent::function);
}

void AnimatorState::Fields(FieldTable<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name);
    t.Field("length", &AnimatorState::length);
    t.Field("loop", &AnimatorState::loop);
    t.Field("curves", &AnimatorState::curves);
    t.Field("events", &AnimatorState::events);
}

void AnimatorBool::Fields(FieldTable<AnimatorBool>& t) {
    t.Field("name", &AnimatorBool::name);
    t.Field("value", &AnimatorBool::value);
}

void Animator::Fields(FieldTable<Animator>& t) {
    t.Field("states", &Animator::states);
    t.Field("defaultState", &Animator::defaultState);
    t.Field("parameters", &Animator::parameters);
    t.Field("speed", &Animator::speed);
    t.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
    t.State("currentState", &Animator::currentName);
    t.State("played", &Animator::played);
}

// Null before the first successful Play, and also when the list of states has shrunk below the
// index. The pointer leads into the vector, so it must not be kept across a change to states.
const AnimatorState* Animator::Current() const {
    return current >= 0 && current < static_cast<int>(states.size()) ? &states[static_cast<std::size_t>(current)]
                                                                      : nullptr;
}

// Playing the state that is already current restarts it. A failed call leaves the running state as
// it was.
bool Animator::Play(std::string_view stateName, int layer) {
    if (layer != 0) {
        Debug::LogError("Animator on " + gameObject()->name() + ": only layer 0 exists");
        return false;
    }
    const auto it = std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == stateName; });
    if (it == states.end()) {
        Debug::LogError("Animator on " + gameObject()->name() + ": no state \"" + std::string(stateName) + "\"");
        return false;
    }
    current = static_cast<int>(it - states.begin());
    currentName = it->name;
    played = 0.0;
    // FireEvents leaves out the start of its range, so without this flag an event at time 0 would
    // be missed.
    fresh = true;
    // The first pose shows at once instead of on the next Update; events at time 0 still wait for
    // that Update.
    Apply(0.0f);
    return true;
}

std::string Animator::GetCurrentStateName() const { return Current() ? Current()->name : std::string(); }
bool Animator::IsInState(std::string_view stateName) const { return Current() && Current()->name == stateName; }
float Animator::currentStateLength() const { return Current() ? Current()->length : 0.0f; }

// With a length of 2 and 5 seconds played, a looping state gives 2.5 and a one-shot gives 1. A
// length of zero or less gives 0 rather than a division by zero.
float Animator::normalizedTime() const {
    const AnimatorState* s = Current();
    if (!s || s->length <= 0.0f) return 0.0f;
    const auto t = static_cast<float>(played / s->length);
    return s->loop ? t : std::min(t, 1.0f);
}

// An unknown name is added as a new parameter. If a name occurs twice, this and GetBool both use
// the first entry.
void Animator::SetBool(std::string_view name, bool value) {
    for (AnimatorBool& p : parameters)
        if (p.name == name) {
            p.value = value;
            return;
        }
    parameters.push_back({std::string(name), value});
}

bool Animator::GetBool(std::string_view name) const {
    for (const AnimatorBool& p : parameters)
        if (p.name == name) return p.value;
    return false;
}

void Animator::OnEnable() {
    // Keeping the state needs one to keep, so the first enable still starts the default. Without
    // states it returns before Play, which would log an error.
    if (states.empty() || (keepStateOnDisable && Current())) return;
    Play(defaultState.empty() ? states.front().name : defaultState);
}

void Animator::Apply(float localTime) {
    const AnimatorState* s = Current();
    if (!s) return;
    // Looking up paths each frame would be wasted work, so it is repeated only when the state, the
    // tree or the number of curves has changed. A path that finds nothing keeps its null entry, so
    // that targets[i] still belongs to curves[i].
    if (targetsState != current || targetsTree != Transform::treeChangeCount() || targets.size() != s->curves.size()) {
        targets.clear();
        for (const AnimationCurve& c : s->curves)
            targets.push_back(c.path.empty() ? transform() : transform()->Find(c.path));
        targetsState = current;
        targetsTree = Transform::treeChangeCount();
    }
    for (std::size_t i = 0; i < s->curves.size(); ++i) {
        const AnimationCurve& c = s->curves[i];
        Transform* target = targets[i];
        if (!target || c.keys.empty()) continue;
        const Vector3 v = c.Evaluate(localTime);
        // A pose held still is not written again: what follows the
        // transform (physics at rest) sees no change.
        switch (c.property) {
        case AnimatedProperty::LocalPosition:
            if (!Same(target->localPosition(), v)) target->SetLocalPosition(v);
            break;
        case AnimatedProperty::LocalRotation:
            // Keys hold Euler degrees but the transform is compared as a quaternion, so the value
            // is converted first.
            if (!Same(target->localRotation(), Quaternion::Euler(v))) target->SetLocalEulerAngles(v);
            break;
        case AnimatedProperty::LocalScale:
            if (!Same(target->localScale(), v)) target->SetLocalScale(v);
            break;
        }
    }
}

// Calls the method on each active component whose type registers it, not just the first. A
// component that is disabled does not count as a receiver, so the error is logged even though it
// has the method.
void Animator::SendEvent(const std::string& function) {
    bool received = false;
    // A copy of the list: a receiver may add components.
    std::vector<Component*> receivers;
    for (const auto& c : gameObject()->components()) receivers.push_back(c.get());
    for (Component* c : receivers) {
        const MethodEntry* m = c->type().fields ? c->type().fields()->FindMethod(function) : nullptr;
        if (!m || !c->isActiveAndEnabled()) continue;
        m->call(c->type().self(c));
        received = true;
    }
    if (!received) Debug::LogError("Animation event " + function + " on " + gameObject()->name() + " has no receiver");
}

// The range excludes from and includes to, so an event on the border of two steps fires once: at
// 0.5 it belongs to the step 0 to 0.5, not to 0.5 to 1. Events fire in list order, not sorted by
// time.
void Animator::FireEvents(float from, float to, bool includeStart) {
    const AnimatorState* s = Current();
    if (!s) return;
    const int state = current;
    for (std::size_t i = 0; i < s->events.size(); ++i) {
        const AnimationEvent& e = s->events[i];
        if ((e.time > from || (includeStart && e.time == from)) && e.time <= to) {
            SendEvent(e.function);
            if (current != state) return; // the receiver played another state
        }
    }
}

void Animator::Update() {
    const AnimatorState* s = Current();
    if (!s) return;
    // The lower bound keeps fmod from dividing by zero for a state of no length.
    const double length = std::max(s->length, 1e-4f);
    const bool loop = s->loop;
    const int state = current;
    if (!loop && played >= length) return; // a finished one-shot holds its last pose
    auto local = static_cast<float>(loop ? std::fmod(played, length) : played);
    // A negative speed counts as zero, so the playhead never runs backwards.
    float step = std::max(0.0f, Time::deltaTime() * speed);
    // Added before the events fire: a receiver that calls Play resets played to 0, and adding the
    // step afterwards would push the new state ahead.
    played += step;
    // Splits the step at the loop's end. With length 1, the playhead at 0.75 and a step of 0.5,
    // the first pass covers 0.75 to 1 and the second 0 to 0.25. Time left after the last allowed
    // pass fires no events, but played already holds it, so the pose stays right.
    for (int loops = 0; loops < MaxLoopsPerStep && step > 0.0f; ++loops) {
        const float end = std::min(local + step, static_cast<float>(length));
        FireEvents(local, end, fresh);
        // Play has already posed the new state, and applying the old state's time would overwrite
        // that.
        if (current != state) return;
        fresh = false;
        step -= end - local;
        local = end;
        if (local < static_cast<float>(length) || !loop) break;
        local = 0.0f;
        fresh = true; // the loop starts over: an event at 0 fires again
    }
    // A loop that lands exactly on its length shows its start, while a one-shot is clamped so that
    // it rests on its end pose.
    Apply(static_cast<float>(loop ? std::fmod(played, length) : std::min(played, length)));
}

} // namespace engine
