#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale };
constexpr auto EnumTable(AnimatedProperty) {
    return std::array{std::pair{AnimatedProperty::LocalPosition, "LocalPosition"},
                      std::pair{AnimatedProperty::LocalRotation, "LocalRotation"},
                      std::pair{AnimatedProperty::LocalScale, "LocalScale"}};
}

/// One key; rotations are Euler degrees, so a key of 360 spins a whole turn.
struct AnimationKey {
    float time = 0.0f;
    Vector3 value;
    static void Fields(FieldTable<AnimationKey>& t);
};

/// Keys of one property of one object: `path` names a child of the
/// animator's object ("Arm/Hand"); empty is the object itself.
struct AnimationCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys; ///< by time
    static void Fields(FieldTable<AnimationCurve>& t);
    /// Linear between keys, held before the first and after the last.
    Vector3 Evaluate(float time) const;
};

/// Calls the method `function` (FieldTable::Method) on the animator's
/// object's components when the playhead passes `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    static void Fields(FieldTable<AnimationEvent>& t);
};

struct AnimatorState {
    std::string name;
    float length = 1.0f; ///< seconds
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;
    static void Fields(FieldTable<AnimatorState>& t);
};

struct AnimatorBool {
    std::string name;
    bool value = false;
    static void Fields(FieldTable<AnimatorBool>& t);
};

/// Plays named states of keyframed transform curves on the object and its
/// children, one state at a time.
class Animator : public Component {
public:
    static void Fields(FieldTable<Animator>& t);

    std::vector<AnimatorState> states;
    /// Played on enable; the first state when empty.
    std::string defaultState;
    std::vector<AnimatorBool> parameters;
    float speed = 1.0f;
    /// Re-enabled, it goes on with the state it had instead of restarting the default.
    bool keepStateOnDisable = false;

    /// From its start; false (and logged) when no state has that name.
    bool Play(std::string_view stateName, int layer = 0);
    std::string GetCurrentStateName() const;
    bool IsInState(std::string_view stateName) const;
    float currentStateLength() const;
    /// Seconds played / length: past 1 after a whole loop, 1 at the end of a one-shot.
    float normalizedTime() const;

    void SetBool(std::string_view name, bool value);
    /// False for a name never set.
    bool GetBool(std::string_view name) const;

    void OnEnable() override;
    void Update() override;

private:
    const AnimatorState* Current() const;
    void Apply(float localTime);
    void FireEvents(float from, float to, bool includeStart);
    void SendEvent(const std::string& function);

    int current = -1;
    // The current state's curve targets, found once while the tree stands.
    std::vector<Transform*> targets;
    int targetsState = -1;
    std::uint64_t targetsTree = 0;
    double played = 0.0; // seconds since Play, unwrapped
    bool fresh = false;  // the next step includes time 0
    std::string currentName;
};

} // namespace engine
