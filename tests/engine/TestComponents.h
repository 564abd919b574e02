/*
 * Components for engine tests: one journals its life-cycle calls and exposes fields of many types,
 * the other has a single field and overrides no calls. RegisterTestComponents makes both known to
 * the registry by name, after the engine's own.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace testsupport {

enum class Mood { HAPPY, SAD, NULL_ };
// The unnamed parameter only selects the overload for this enum. The enumerator has a trailing
// underscore because NULL is a macro; its text form is plain "NULL".
constexpr auto EnumTable(Mood) {
    return std::array{std::pair{Mood::HAPPY, "HAPPY"}, std::pair{Mood::SAD, "SAD"}, std::pair{Mood::NULL_, "NULL"}};
}

/// Writes "<object>:<call>" into one shared journal for every life-cycle call.
class Recorder : public engine::Component {
public:
    // One list for all instances, so it shows the order of calls across objects. Nothing here
    // empties it, so entries from earlier tests remain until a test clears it.
    static inline std::vector<std::string> journal;
    static void Fields(engine::FieldTable<Recorder>& t) {
        t.Field("Label", &Recorder::Label);
        t.Field("Count", &Recorder::Count);
        t.Field("Speed", &Recorder::Speed);
        t.Field("Feeling", &Recorder::Feeling);
        t.Field("Friend", &Recorder::Friend);
        t.Field("Others", &Recorder::Others);
        t.Field("Offset", &Recorder::Offset);
        t.State("updates", &Recorder::updates);
        t.Method("Ping", &Recorder::Ping);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Every update is counted, but journaled only on request, as one entry per frame would bury
    // the other calls.
    void Update() override {
        ++updates;
        if (noteUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() {
        ++pings;
        Note("Ping");
    }
    // An object named "A" that wakes adds "A:Awake".
    void Note(const char* what) { journal.push_back(gameObject()->name() + ":" + what); }

    std::string Label;
    int Count = 0;
    float Speed = 1.5f;
    Mood Feeling = Mood::HAPPY;
    engine::Ref<Recorder> Friend;
    std::vector<engine::Ref<engine::GameObject>> Others;
    engine::Vector3 Offset;
    int updates = 0;
    int pings = 0;
    bool noteUpdates = false;
};

/// No per-frame calls at all.
class Plain : public engine::Component {
public:
    static void Fields(engine::FieldTable<Plain>& t) { t.Field("Value", &Plain::Value); }
    int Value = 0;
};

inline void RegisterTestComponents() {
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Register<Recorder>("Recorder");
    engine::ComponentRegistry::Register<Plain>("Plain");
}

} // namespace testsupport
