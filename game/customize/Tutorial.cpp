/*
 * Plays a hand animation in six steps, one per SetState call, and stores a flag at the end so that
 * later calls do nothing. The switch sets the order, not the enum's numbers: Hand, StateTwo, Hand,
 * StateThree, Hand, End.
 */
#include "game/customize/Tutorial.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/platform/PlayerPrefs.h"

void Tutorial::Fields(engine::FieldTable<Tutorial>& t) {
    t.Field("tutorialAnimator", &Tutorial::tutorialAnimator);
    t.Field("currentState", &Tutorial::currentState);
    t.State("lastTrigger", &Tutorial::lastTrigger);
}

void Tutorial::Start() {
    // A child who finished it once never sees the hand again.
    if (engine::PlayerPrefs::GetInt(DoneKey) == 1 && tutorialAnimator) tutorialAnimator->gameObject()->SetActive(false);
}

void Tutorial::Fire(const char* trigger) {
    // Recorded even when the animator is missing or inactive; SetState moves on in that case too.
    lastTrigger = trigger;
    // Each trigger starts the animator's state of that name.
    if (tutorialAnimator && tutorialAnimator->gameObject()->activeInHierarchy()) tutorialAnimator->Play(trigger);
}

void Tutorial::SetState() {
    if (engine::PlayerPrefs::GetInt(DoneKey) == 1) return;
    engine::Debug::Log(engine::EnumName(currentState));
    using S = TutorialState;
    switch (currentState) {
    case S::StateOne: Fire("Hand"), currentState = S::StateTwo; break;
    case S::StateTwo: Fire("StateTwo"), currentState = S::Hand_1; break;
    case S::Hand_1: Fire("Hand"), currentState = S::StateThree; break;
    case S::StateThree: Fire("StateThree"), currentState = S::Hand_2; break;
    case S::Hand_2: Fire("Hand"), currentState = S::End; break;
    // currentState stays at End; it is the stored flag that makes the next call return early.
    case S::End:
        Fire("End");
        engine::PlayerPrefs::SetInt(DoneKey, 1);
        engine::PlayerPrefs::Save();
        break;
    }
}
