#include "game/interaction/InteractableEatable.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterPose.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDisposable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/interaction/InteractableWearable.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

namespace {

void PlayShared(engine::Ref<engine::AudioClip> SceneSound::*clip) {
    SceneSound* shared = SceneSound::instance();
    auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance();
    if (shared && kit) kit->PlayClip((shared->*clip).get(), BramwickKit::SoundKitChannel::SFX_CHANNEL);
}

void SetShown(const engine::Ref<engine::GameObject>& view, bool shown) {
    if (view) view->SetActive(shown);
}

} // namespace

void InteractableEatable::Fields(engine::FieldTable<InteractableEatable>& t) {
    using E = InteractableEatable;
    t.Field("FoodViews", &E::FoodViews);
    t.Field("AlternativeViews", &E::AlternativeViews);
    t.Field("IsEmpty", &E::IsEmpty);
    t.Field("CharactersLikeIt", &E::CharactersLikeIt);
    t.Field("IsDrink", &E::IsDrink);
    t.State("interactable", &E::interactable);
    t.State("isBusy", &E::isBusy);
    t.State("foodState", &E::foodState);
    t.State("eatingCharacter", &E::eatingCharacter);
    t.Method("Eat", &E::Eat);
    t.Check("FoodViews", &E::CheckViews);
}

std::string InteractableEatable::CheckViews() const {
    // An alternative content goes into stage 0.
    if (!AlternativeViews.empty() && FoodViews.empty())
        return std::to_string(AlternativeViews.size()) + " alternative views but no stage to put them in";
    return {};
}

void InteractableEatable::Start() {
    ShowCurrentStage();
    interactable = GetComponent<::Interactable>();
    if (!IsEmpty) return;
    Clean();
    for (const auto& view : AlternativeViews) SetShown(view, false);
}

void InteractableEatable::ShowCurrentStage() {
    for (std::size_t i = 0; i < FoodViews.size(); ++i) SetShown(FoodViews[i], static_cast<int>(i) == foodState);
}

void InteractableEatable::ShowAllStages() {
    for (const auto& view : FoodViews) SetShown(view, true);
}

void InteractableEatable::Clean() {
    foodState = stageCount();
    ShowCurrentStage();
}

void InteractableEatable::Refill(int refillType) {
    if (refillType < 0 || refillType > static_cast<int>(AlternativeViews.size()) ||
        (refillType > 0 && FoodViews.empty())) {
        engine::Debug::LogWarning("[InteractableEatable] " + gameObject()->name() + " has no content for refill type " +
                                  std::to_string(refillType));
        return;
    }
    if (!IsDrink) PlayShared(&SceneSound::OnFoodRefill);
    else if (foodState != 0) PlayShared(&SceneSound::OnLiquidRefill);
    foodState = 0;
    if (refillType == 0) return ShowAllStages();
    for (const auto& view : AlternativeViews) SetShown(view, false);
    engine::Ref<engine::GameObject> content = AlternativeViews[static_cast<std::size_t>(refillType - 1)];
    // The content it replaces would otherwise stay shown beside it for good.
    if (FoodViews[0] != content) SetShown(FoodViews[0], false);
    FoodViews[0] = content;
    SetShown(content, true);
}

void InteractableEatable::OnDraggingOverCharacter(Character* character) {
    if (isBusy || foodState >= stageCount()) return;
    eatingCharacter = character;
    isBusy = true;
    if (CharactersLikeIt) {
        Invoke("Eat", FirstBiteDelay);
    } else if (character && character->CharacterPose()) {
        character->CharacterPose()->ShowEyesSurprise();
    }
}

void InteractableEatable::OnDraggingExitCharacter(Character*) {
    isBusy = false;
    if (CharactersLikeIt) CancelInvoke("Eat");
    else if (eatingCharacter && eatingCharacter->CharacterPose()) eatingCharacter->CharacterPose()->ShowEyesNormal();
    eatingCharacter = nullptr;
}

void InteractableEatable::ResetCharacterContact() {
    if (isBusy || eatingCharacter) OnDraggingExitCharacter(eatingCharacter.get());
}

void InteractableEatable::Eat() {
    ::Interactable* root = interactable.get();
    if (!root) return;
    if (const InteractableWearable* wearable = root->InteractableWearable(); wearable && wearable->IsWeared()) return;
    if (const InteractableDragAndDrop* drag = root->DragAndDrop(); !drag || !drag->IsDragging) return;
    ++foodState;
    ShowCurrentStage();
    PlayShared(IsDrink ? &SceneSound::KidDrinking : &SceneSound::KidEating);
    if (eatingCharacter && eatingCharacter->CharacterPose()) eatingCharacter->CharacterPose()->ShowEating();
    if (foodState < stageCount()) return Invoke("Eat", NextBiteDelay);
    if (InteractableDisposable* disposable = root->InteractableDisposable()) {
        foodState = 0;
        ShowAllStages();
        disposable->Dispose();
    }
}
