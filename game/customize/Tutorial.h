#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "kit/Singleton.h"

enum class TutorialState : std::int32_t { StateOne = 0, StateTwo = 1, StateThree = 2, Hand_1 = 3, Hand_2 = 4, End = 5 };
constexpr auto EnumTable(TutorialState) {
    using S = TutorialState;
    return std::array{std::pair{S::StateOne, "StateOne"},   std::pair{S::StateTwo, "StateTwo"},
                      std::pair{S::StateThree, "StateThree"}, std::pair{S::Hand_1, "Hand_1"},
                      std::pair{S::Hand_2, "Hand_2"},       std::pair{S::End, "End"}};
}

/// The hand that shows a first-time child where to tap on the dressing
/// screen: a slot, an item, the next tab … Each slot pick or item tap moves
/// it on one step; after the sixth it is gone for good ("tut" = 1).
class Tutorial : public Singleton<Tutorial> {
public:
    static void Fields(engine::FieldTable<Tutorial>& t);

    static constexpr const char* DoneKey = "tut";

    engine::Ref<engine::Animator> tutorialAnimator; ///< a state per trigger: "Hand", "StateTwo", "StateThree", "End"
    TutorialState currentState = TutorialState::StateOne;

    void Start() override;
    /// One step on: fires the trigger of the current state and moves to the next.
    void SetState();

    const std::string& lastTriggerValue() const { return lastTrigger; }

private:
    void Fire(const char* trigger);
    std::string lastTrigger; ///< the trigger fired last, for the dump
};
