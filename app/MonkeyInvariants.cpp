/*
 * Compares what the game's objects say of each other and returns the first contradiction as text,
 * or an empty string when they agree. The slot, seat and storage checks read both sides of a link
 * afresh. The character, link, reach and heap checks measure against what earlier calls
 * remembered, such as the scenes that had characters, the places things started from and the first
 * heap size, so one object must serve the whole run and be called after each frame.
 */
#include "app/MonkeyInvariants.h"

#include <algorithm>
#include <filesystem>
#include <malloc.h>
#include <utility>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "game/characters/CaptureCharacter.h"
#include "game/characters/Character.h"
#include "game/customize/PartCharacter.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/interaction/InteractableStorable.h"
#include "game/interaction/InteractableWearable.h"
#include "game/interaction/ReceiverStorable.h"
#include "game/rooms/RoomController.h"
#include "game/rooms/SceneController.h"
#include "game/ui/ParentalGate.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; its header is not always installed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace playhouse {

using engine::Vector3;

namespace {

/// Every component of type T in the loaded scenes, inactive objects too:
/// a character parked out of sight still exists.
template <class T>
std::vector<T*> AllOfType() {
    std::vector<T*> out;
    for (engine::Scene* scene : engine::World::Current().scenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            for (T* t : root->GetComponentsInChildren<T>(true)) out.push_back(t);
    return out;
}

std::string PathOf(const engine::Component* c) { return c->gameObject()->Path(); }

// CheckSlots walks just these; something worn on a part left out here would be reported as held by
// no slot.
constexpr CharacterBodyPart Parts[] = {CharacterBodyPart::LEFTARM, CharacterBodyPart::RIGHTARM, CharacterBodyPart::HEAD,
                                       CharacterBodyPart::BODY};

// No interactable, or one without a Rigidbody, counts as kinematic, since physics then has no body
// to move.
bool Kinematic(const Interactable* interactable) {
    const engine::Rigidbody* body = interactable ? interactable->Rigidbody.get() : nullptr;
    return !body || body->isKinematic();
}

bool Outside(const Vector3& p, const Vector3& low, const Vector3& high) {
    return p.x < low.x || p.y < low.y || p.z < low.z || p.x > high.x || p.y > high.y || p.z > high.z;
}

// Serves as the key of the heap baselines as well as for messages. The names follow the world's
// order, so the same scenes in another order make another key.
std::string LoadedSceneNames() {
    std::string names;
    for (const engine::Scene* scene : engine::World::Current().scenes()) names += scene->name() + ",";
    return names;
}

} // namespace

std::size_t MonkeyInvariants::HeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // small blocks and the mapped big ones
#endif
}

// A breach returns at once, so the later checks neither run nor update what they remember in that
// frame. The reach and heap checks stand outside the loop because they need the time as well.
std::string MonkeyInvariants::Check(int /*frame*/) {
    const float now = engine::Time::unscaledTime();
    for (auto check : {&MonkeyInvariants::CheckCharacters, &MonkeyInvariants::CheckSlots,
                       &MonkeyInvariants::CheckSeats, &MonkeyInvariants::CheckStorage})
        if (std::string breach = (this->*check)(); !breach.empty()) return breach;
    if (std::string breach = CheckReach(now); !breach.empty()) return breach;
    if (std::string breach = CheckLinks(); !breach.empty()) return breach;
    return CheckHeap(now);
}

std::string MonkeyInvariants::CheckLinks() {
    // A passed gate is remembered for good, since the gate itself may be gone by the time an
    // address is opened. The gates are read before the file, so that both happening in one frame
    // is no breach.
    for (const ParentalGate* gate : AllOfType<ParentalGate>())
        if (gate->parentalGateSuccees()) gatePassed = true;
    std::error_code error;
    const auto file = std::filesystem::path(engine::Application::persistentDataPath()) / "links.jsonl";
    const std::uintmax_t size = std::filesystem::exists(file, error) ? std::filesystem::file_size(file, error) : 0;
    // What the file held at the first check does not count: with 300 bytes then, only a size above
    // 300 is a breach. A missing file counts as 0. On failure file_size returns the largest value,
    // so `error` is tested before the size is compared.
    if (!linksAtStart) linksAtStart = error ? 0 : size;
    if (!gatePassed && !error && size > *linksAtStart)
        return "an address was opened (links.jsonl) before any parental gate was passed";
    return {};
}

std::string MonkeyInvariants::CheckCharacters() {
    // A scene that once had characters keeps all five built-in ones.
    std::map<const engine::Scene*, std::set<CharacterName>> names;
    for (const Character* c : AllOfType<Character>()) {
        // Dressed-up characters (the dressing screen's, the dock's extra ones) are not the five.
        if (c->GetComponent<PartCharacter>()) continue;
        names[c->gameObject()->scene()].insert(c->CharacterName);
        scenesWithCharacters.insert(c->gameObject()->scene());
    }
    const auto loaded = engine::World::Current().scenes();
    // Done before any scene name is read, as a scene that has been unloaded may no longer exist
    // behind its pointer.
    std::erase_if(scenesWithCharacters, [&](const engine::Scene* s) {
        return std::find(loaded.begin(), loaded.end(), s) == loaded.end();
    });
    // A scene enters the set with the first character seen in it, so a menu without any is not
    // held to this. When its characters have all gone, names[scene] makes an empty set and the
    // first name is reported.
    for (const engine::Scene* scene : scenesWithCharacters)
        for (const auto& [name, text] : EnumTable(CharacterName{}))
            if (!names[scene].contains(name))
                return "character " + std::string(text) + " is missing from scene " + scene->name();
    return {};
}

// Goes both ways: from each slot to its item, which must name that character and part, then from
// each worn item back to its slot. Either pass alone would miss a link that only one side kept.
std::string MonkeyInvariants::CheckSlots() {
    std::map<const InteractableWearable*, std::string> holders;
    for (Character* c : AllOfType<Character>())
        for (CharacterBodyPart part : Parts) {
            const InteractableWearable* item = c->Slot(part)->get();
            if (!item) continue;
            const std::string slot = PathOf(c) + " slot " + std::string(engine::EnumName(part));
            if (auto [it, fresh] = holders.emplace(item, slot); !fresh)
                return PathOf(item) + " is held by both " + it->second + " and " + slot;
            if (!item->IsWeared() || item->characterWhoWearsThisValue() != c || item->bodyPartValue() != part)
                return slot + " holds " + PathOf(item) + ", which does not name that slot as its wearer";
        }
    for (const InteractableWearable* w : AllOfType<InteractableWearable>()) {
        if (!w->IsWeared()) continue;
        Character* wearer = w->characterWhoWearsThisValue();
        if (!wearer || !holders.contains(w) || wearer->Slot(w->bodyPartValue())->get() != w)
            return PathOf(w) + " is worn but no character's slot holds it";
        if (!Kinematic(w->gameObject()->GetComponent<Interactable>()))
            return PathOf(w) + " is worn but not kinematic";
    }
    return {};
}

// Works as CheckSlots does, from seat to character and then back. If seats A and B both hold one
// character, the second emplace fails and both seats are named.
std::string MonkeyInvariants::CheckSeats() {
    std::map<const Character*, const CaptureCharacter*> seated;
    for (const CaptureCharacter* seat : AllOfType<CaptureCharacter>()) {
        if (!seat->IsSomeoneCaptured()) continue;
        const Interactable* held = seat->characterCapturedValue();
        const Character* c = held ? held->InteractableCharacter() : nullptr;
        if (!c) return PathOf(seat) + " is taken but holds no character";
        if (auto [it, fresh] = seated.emplace(c, seat); !fresh)
            return PathOf(c) + " sits on both " + PathOf(it->second) + " and " + PathOf(seat);
        if (!c->IsCaptured || c->characterCaptorValue() != seat)
            return PathOf(seat) + " holds " + PathOf(c) + ", which does not name it as its captor";
    }
    for (const Character* c : AllOfType<Character>())
        if (c->IsCaptured && !seated.contains(c)) return PathOf(c) + " is captured but no seat holds it";
    return {};
}

// In the slot lists true means free. The list's address is part of the key, so a BIG and an
// EXTRA_LARGE storable, which share AvailableSpacesBig, collide when both claim slot 1 of a
// container.
std::string MonkeyInvariants::CheckStorage() {
    // (receiver, size's slot list, slot) → the storable in it
    std::map<std::tuple<const ReceiverStorable*, const std::vector<bool>*, int>, const InteractableStorable*> stored;
    auto slotsFor = [](const ReceiverStorable* r, StorableSize size) -> const std::vector<bool>* {
        switch (size) {
        case StorableSize::SMALL: return &r->AvailableSpacesSmall;
        case StorableSize::MEDIUM: return &r->AvailableSpacesMedium;
        case StorableSize::BIG:
        case StorableSize::EXTRA_LARGE: return &r->AvailableSpacesBig;
        case StorableSize::NULL_: break;
        }
        return nullptr;
    };
    for (const InteractableStorable* s : AllOfType<InteractableStorable>()) {
        if (!s->IsStored()) continue;
        const ReceiverStorable* r = s->receiverOwnerValue();
        const std::vector<bool>* slots = r ? slotsFor(r, s->Size) : nullptr;
        if (!slots) return PathOf(s) + " is stored but names no container";
        const int slot = s->OrderInReceiver;
        if (slot < 0 || slot >= static_cast<int>(slots->size()) || (*slots)[static_cast<std::size_t>(slot)])
            return PathOf(s) + " is stored in slot " + std::to_string(slot) + " of " + PathOf(r) +
                   ", which the container counts as free";
        if (auto [it, fresh] = stored.emplace(std::tuple{r, slots, slot}, s); !fresh)
            return PathOf(r) + " slot " + std::to_string(slot) + " holds both " + PathOf(it->second) + " and " +
                   PathOf(s);
        if (!Kinematic(s->interactableValue())) return PathOf(s) + " is stored but not kinematic";
    }
    // The other direction: a slot marked false must have a storable found above, or it is blocked
    // for nothing. EXTRA_LARGE is left out because its slots are those of BIG.
    for (const ReceiverStorable* r : AllOfType<ReceiverStorable>())
        for (StorableSize size : {StorableSize::SMALL, StorableSize::MEDIUM, StorableSize::BIG}) {
            const std::vector<bool>* slots = slotsFor(r, size);
            for (int i = 0; i < static_cast<int>(slots->size()); ++i)
                if (!(*slots)[static_cast<std::size_t>(i)] && !stored.contains(std::tuple{r, slots, i}))
                    return PathOf(r) + " counts its " + std::string(engine::EnumName(size)) + " slot " +
                           std::to_string(i) + " as taken, but nothing is stored there";
        }
    return {};
}

namespace {
/// A thing that belongs to a room's view shows only with its room: it is
/// within reach when the room camera, at one of the room's places, has it
/// on the screen. A character belongs to the room it is listed in and must
/// be in that room's picture too, unless a finger, a seat or the dock holds
/// it. Anything else (a scene without rooms) is in sight. The game brings
/// such things back after a while; this watches that it does.
bool InSightOfItsRoom(const Interactable& thing) {
    if (const Character* c = thing.InteractableCharacter()) {
        const InteractableDragAndDrop* drag = thing.DragAndDrop();
        if (c->isCharacterInDock || c->IsCaptured || (drag && drag->IsDragging)) return true;
        return SceneController::InRoomSight(c->ActualRoomNumber, thing.SightPoint());
    }
    const RoomController* room = thing.GetComponentInParent<RoomController>();
    // Standing under the RoomController is not enough: a thing outside its RoomView, or in a room
    // that has none, counts as in sight.
    if (!room || !room->RoomView || !thing.transform()->IsChildOf(room->RoomView.get())) return true;
    return SceneController::InRoomSight(room->RoomNumber, thing.transform()->position());
}
} // namespace

std::string MonkeyInvariants::CheckReach(float now) {
    // The house is where a scene's static floors and walls stand and its
    // interactables start; that box, with room to be thrown about, is where
    // a child reaches. A room with nothing in it yet is still in the house.
    constexpr Vector3 Margin{8, 3, 10};
    // Used upwards in place of Margin.y: a box from y 0 to 4 allows -3 to 19.
    constexpr float Headroom = 15;
    auto& world = engine::World::Current();
    const auto loaded = world.scenes();
    std::erase_if(reach, [&](const auto& entry) {
        return std::find(loaded.begin(), loaded.end(), entry.first) == loaded.end();
    });
    auto widen = [](Reach& r, const Vector3& p) {
        // The first point sets both corners; growing from zero corners would stretch the box to
        // the origin.
        const bool first = std::exchange(r.empty, false);
        r.low = first ? p : Vector3(std::min(r.low.x, p.x), std::min(r.low.y, p.y), std::min(r.low.z, p.z));
        r.high = first ? p : Vector3(std::max(r.high.x, p.x), std::max(r.high.y, p.y), std::max(r.high.z, p.z));
    };
    for (const Interactable* i : world.FindObjectsOfType<Interactable>()) {
        // Switched off, it is on show (the dressing screen's models), not in play.
        if (!i->enabled()) continue;
        const engine::Scene* scene = i->gameObject()->scene();
        Reach& r = reach[scene];
        // Walls are gathered once for each scene, when its first enabled interactable turns up:
        // solid colliders without a Rigidbody. One added later does not widen the box.
        if (!r.walled) {
            for (const engine::Collider* c : world.FindObjectsOfType<engine::Collider>())
                if (c->gameObject()->scene() == scene && !c->isTrigger() && !c->attachedRigidbody())
                    widen(r, c->transform()->position());
            r.walled = true;
        }
        const auto id = static_cast<std::uint64_t>(i->GetInstanceID());
        const Vector3 p = i->transform()->position();
        // At first sight of a thing, where it stands counts as its start and widens the box, so it
        // cannot be outside yet and is not tested this frame.
        if (!r.starts.contains(id)) {
            widen(r, p);
            r.starts.emplace(id, p);
            continue;
        }
        if (!Outside(p, r.low - Margin, r.high + Vector3(Margin.x, Headroom, Margin.z)) && InSightOfItsRoom(*i)) {
            // Coming back clears the clock, so separate short trips do not add up.
            r.outSince.erase(id);
            continue;
        }
        // Gives the time it was first found out of reach, since emplace keeps an older entry. With
        // 30 seconds allowed, a thing out since 100 is reported once the time passes 130.
        const float since = r.outSince.emplace(id, now).first->second;
        const float allowed = i->InteractableCharacter() ? characterOutOfSightSeconds : outOfReachSeconds;
        if (now - since > allowed)
            return PathOf(i) + " has been out of reach for " + std::to_string(static_cast<int>(now - since)) +
                   " s at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
    }
    return {};
}

std::string MonkeyInvariants::CheckHeap(float now) {
    constexpr float Every = 10;
    // Waits for the settling time, then measures at most once in 10 seconds.
    if (now < heapSettleSeconds || now < nextHeapCheck) return {};
    nextHeapCheck = now + Every;
    const std::size_t bytes = HeapBytes();
    // The first reading with a set of scenes becomes its baseline and is not raised later, so slow
    // growth adds up. Were it 200 MB and the allowed growth 64 MB, a reading above 264 MB would be
    // a breach.
    const std::size_t baseline = heapBaseline.emplace(LoadedSceneNames(), bytes).first->second;
    if (bytes > baseline + heapGrowthBytes)
        return "the heap grew from " + std::to_string(baseline >> 20) + " MB to " + std::to_string(bytes >> 20) +
               " MB with scenes " + LoadedSceneNames();
    return {};
}

} // namespace playhouse
