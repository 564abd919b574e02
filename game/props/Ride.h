#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class PlaygroundChair;

/// The turning ride: its view turns while any of its chairs is taken.
class Ride : public engine::Component {
public:
    static void Fields(engine::FieldTable<Ride>& t);

    std::vector<engine::Ref<PlaygroundChair>> chairs;
    engine::Ref<engine::Transform> view; ///< turns about its own y axis
    static constexpr float DegreesPerSecond = 10.0f;

    bool IsRideOn() const { return isRideOn; }
    void OnCharacterOnRide();
    /// Turns the ride off unless one of its chairs is still taken.
    void OnCharacterOutRide();

    void Update() override;

private:
    std::string CheckChairs() const;

    bool isRideOn = false;
    bool isRideEmpty = true;
};
