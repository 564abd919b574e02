#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/characters/Character.h"
#include "game/interaction/InteractableWithCharacter.h"

class Interactable;

/// Food or drink eaten by holding it over a character's head: a bite 1 s
/// after it arrives, then one every 2 s, each showing the next stage, until
/// it is gone. Servers refill it with its own food or an alternative content.
class InteractableEatable : public InteractableWithCharacter {
public:
    static void Fields(engine::FieldTable<InteractableEatable>& t);

    static constexpr float FirstBiteDelay = 1.0f; ///< seconds after arriving over a head
    static constexpr float NextBiteDelay = 2.0f;  ///< seconds between later bites

    std::vector<engine::Ref<engine::GameObject>> FoodViews;        ///< stage 0 = full; one shown at a time
    std::vector<engine::Ref<engine::GameObject>> AlternativeViews; ///< contents of refill types 1, 2, …
    bool IsEmpty = true;          ///< starts with nothing in it
    bool CharactersLikeIt = true; ///< false: characters only look surprised
    bool IsDrink = false;         ///< drink sounds; a full drink refills silently

    void Start() override;

    /// 0 refills the own stages; n ≥ 1 puts in AlternativeViews[n − 1] for good.
    /// A type without an alternative view is logged and ignored.
    void Refill(int refillType);
    /// Nothing left: every stage hidden.
    void Clean();
    bool IsFull() const { return foodState == 0; }
    int stageCount() const { return static_cast<int>(FoodViews.size()); }
    int foodStateValue() const { return foodState; }
    bool isBusyValue() const { return isBusy; }
    Character* eatingCharacterValue() const { return eatingCharacter.get(); }

    void OnDraggingOverCharacter(Character* character) override;
    void OnDraggingExitCharacter(Character* character) override;
    void OnReleasedOnCharacter(Character*) override {}
    void ResetCharacterContact() override;

private:
    void Eat();
    void ShowCurrentStage();
    void ShowAllStages();
    std::string CheckViews() const;

    engine::Ref<::Interactable> interactable;
    bool isBusy = false; ///< a character is eating from it
    std::int32_t foodState = 0;
    engine::Ref<Character> eatingCharacter;
};
