/*
 * Switches one room between shown and hidden, and keeps watch on the things left in it while
 * nobody sees them. Entering and leaving run through the same step, which toggles the view and
 * fades the room's sounds. The interactables gathered at start, plus those added later, form one
 * list that is scanned for lost things on leaving and then at intervals while the view stays
 * hidden. Characters and sound sources are kept in separate lists that outside code adds to and
 * removes from.
 */
#include "game/rooms/RoomController.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/interaction/Interactable.h"

void RoomController::Fields(engine::FieldTable<RoomController>& t) {
    t.Field("RoomView", &RoomController::RoomView);
    t.Field("RoomNumber", &RoomController::RoomNumber);
    t.Field("RoomLightIntensity", &RoomController::RoomLightIntensity);
    t.Field("RoomCharacters", &RoomController::RoomCharacters);
    t.Field("RoomAudioSources", &RoomController::RoomAudioSources);
}

void RoomController::OnRoomEntered() { Show(true, 1.0f); }

void RoomController::OnRoomExited() {
    Show(false, 0.0f);
    ReturnLostThings();
}

void RoomController::Start() {
    if (RoomView)
        for (Interactable* thing : RoomView->gameObject()->GetComponentsInChildren<Interactable>(true))
            things.emplace_back(thing);
}

void RoomController::Update() {
    if (!RoomView || RoomView->gameObject()->activeSelf()) return;
    const float now = engine::Time::time();
    if (now < nextHiddenCheck) return;
    // Spaces out the scans: one made at 10.0 s sets the next for 10.25 s, and the frames between
    // return early.
    nextHiddenCheck = now + HiddenCheckSeconds;
    ReturnLostThings();
}

void RoomController::ReturnLostThings() {
    // Only what is still in this view: a thing that settled in another room
    // is that room's to look after.
    for (const auto& thing : things)
        if (thing && thing->transform()->IsChildOf(RoomView.get()) && thing->IsLost()) thing->ReturnIfFree();
}

void RoomController::AddThing(Interactable* thing) {
    if (!thing) return;
    if (std::none_of(things.begin(), things.end(), [thing](const engine::Ref<Interactable>& t) { return t.get() == thing; }))
        things.emplace_back(thing);
}

void RoomController::Show(bool visible, float volume) {
    if (RoomView) RoomView->gameObject()->SetActive(visible);
    for (const auto& source : RoomAudioSources) {
        if (!source) continue;
        // A quick in-and-out must not leave the older fade running against the newer one.
        engine::Tweens::Kill(source.get());
        // An entering room fades to 1 and a leaving one to 0, so a room left again at once simply
        // turns its fade around.
        engine::Tweens::DOFade(source.get(), volume, FadeSeconds);
    }
}

void RoomController::OnCharacterJoined(Character* character) {
    if (!character) return;
    character->transform()->SetParent(transform(), true);
    character->ActualRoomNumber = RoomNumber;
    RoomCharacters.emplace_back(character);
}

void RoomController::OnCharacterLeft(Character* character) {
    // Drops every entry for the character, so one that joined twice is gone after a single call.
    std::erase_if(RoomCharacters, [character](const engine::Ref<Character>& c) { return c.get() == character; });
}

bool RoomController::CheckIfCharacterIsInRoom(const Character* character) const {
    return character && std::any_of(RoomCharacters.begin(), RoomCharacters.end(),
                                    [character](const engine::Ref<Character>& c) { return c.get() == character; });
}

void RoomController::AddAudioSource(engine::AudioSource* source) {
    if (source) RoomAudioSources.emplace_back(source);
}

void RoomController::RemoveAudioSource(engine::AudioSource* source) {
    auto it = std::find_if(RoomAudioSources.begin(), RoomAudioSources.end(),
                           [source](const engine::Ref<engine::AudioSource>& s) { return s.get() == source; });
    // Erases the first match only: a source added twice stays listed once and goes on fading with
    // the room.
    if (it != RoomAudioSources.end()) RoomAudioSources.erase(it);
}
