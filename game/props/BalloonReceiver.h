#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"

class BalloonInteractable;
namespace engine {
struct PointerEventData;
}

/// The balloon dispenser: it holds up to seven balloons, hands the top one
/// to the finger that pulls at it, shows the next one two seconds later and
/// takes back every balloon that pops at the ceiling.
class BalloonReceiver : public engine::Component {
public:
    static void Fields(engine::FieldTable<BalloonReceiver>& t);

    engine::Ref<engine::Transform> BalloonGroup; ///< its children are the balloons held

    /// Seconds between one balloon coming out and the next one showing.
    static constexpr float NextBalloonSeconds = 2;

    int ActualBalloons() const { return actualBalloons; }
    int MaxBalloons() const { return maxBalloons; }
    BalloonInteractable* Top() const;

    void Start() override;
    void OnDestroy() override;
    /// The top balloon leaves with the finger; nothing when the dispenser is empty.
    void ReleaseInteractableCluster(engine::PointerEventData& eventData);
    /// Takes a balloon in on top; false when the dispenser is full.
    bool CollectInteractableCluster(BalloonInteractable* balloon);
    /// Rebuilds the held list from the group's children, in their order.
    void SetBalloonsArray();

private:
    std::string CheckGroup() const;
    void ShowNextBalloon();

    std::vector<engine::Ref<BalloonInteractable>> balloons;
    int actualBalloons = 0;
    int maxBalloons = 7;
    engine::TweenHandle grow, turn;
};
