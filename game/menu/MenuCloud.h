#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

/// A cloud drifting leftwards across the sky at its own speed; past `minX`
/// it comes back in at `maxX` at a new height and speed.
class MenuCloud : public engine::Component {
public:
    static void Fields(engine::FieldTable<MenuCloud>& t);

    static constexpr float Depth = 31.0f; ///< world z of every cloud

    float minX = -20, maxX = 60; ///< world x range of the drift
    float minY = 15, maxY = 25;  ///< world heights a cloud is drawn at

    void Start() override;
    void Update() override;

    float currentX() const { return curX; }
    float currentY() const { return curY; }
    float currentSpeed() const { return speed; }

private:
    /// Back to the right edge, at a new height and a speed of 1, 2 or 3.
    void NewParameters();
    void Place();

    float curX = 0, curY = 0;
    float speed = 1; ///< world units a second
};
