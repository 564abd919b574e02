#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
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
    /// Seconds for the food's view to go to the mouth, and again back.
    static constexpr float ToMouthSeconds = 0.25f;

    std::vector<engine::Ref<engine::GameObject>> FoodViews;        ///< stage 0 = full; one shown at a time
    std::vector<engine::Ref<engine::GameObject>> AlternativeViews; ///< contents of refill types 1, 2, …
    bool IsEmpty = true;          ///< starts with nothing in it
    bool CharactersLikeIt = true; ///< false: characters only look surprised
    bool IsDrink = false;         ///< drink sounds; a full drink refills silently

    void Start() override;
    /// While eaten, the view sits at the eater's mouth (the root stays with
    /// the finger, so the head it is held over does not change).
    void LateUpdate() override;

    /// 0 refills the own stages; n ≥ 1 puts in AlternativeViews[n − 1] for good.
    /// A type without an alternative view is logged and ignored.
    void Refill(int refillType);
    /// Nothing left: every stage hidden.
    void Clean();
    bool IsFull() const { return foodState == 0; }
    int stageCount() const { return static_cast<int>(FoodViews.size()); }
    int foodStateValue() const { return foodState; }
    bool isBusyValue() const { return isBusy; }
    bool IsHeldAtMouth() const { return heldAtMouth; }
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
    bool EatenNow() const;
    /// Where the view's origin goes for the shown food's top to be at `point`, in world space.
    engine::Vector3 ViewPositionFor(engine::Transform* view, const engine::Vector3& point) const;
    void PutViewBack();

    engine::Ref<::Interactable> interactable;
    bool isBusy = false; ///< a character is eating from it
    std::int32_t foodState = 0;
    engine::Ref<Character> eatingCharacter;
    bool heldAtMouth = false;
    float toMouth = 0; ///< 0 in its own place … 1 at the mouth
    engine::Vector3 viewRestPosition; ///< the view's own place, taken when it goes to a mouth
    engine::Quaternion viewRestRotation;
    engine::Vector3 lastMouth; ///< where it was eaten, to go back from once the eater is gone
};
