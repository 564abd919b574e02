#pragma once
#include <array>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

enum class Edges { Left, Right, Top, Bottom };
constexpr auto EnumTable(Edges) {
    return std::array{std::pair{Edges::Left, "Left"}, std::pair{Edges::Right, "Right"}, std::pair{Edges::Top, "Top"},
                      std::pair{Edges::Bottom, "Bottom"}};
}

/// One pin: an edge of the screen and the distance from it in world units
/// (positive is towards the right or the top).
struct EdgesToLocate {
    Edges ToEdge = Edges::Left;
    float Desviation = 0;

    static void Fields(engine::FieldTable<EdgesToLocate>& t);
};

/// Pins its object at a distance from one or two edges of the screen (two,
/// one horizontal and one vertical, pin it to a corner), from the edges an
/// orthographic CameraController2D published. Pins again when the screen's
/// size changes.
class LocateInEdge2D : public engine::Component {
public:
    static void Fields(engine::FieldTable<LocateInEdge2D>& t);

    std::vector<EdgesToLocate> AdjustProperties;
    float leftDistance = 0, rightDistance = 0, topDistance = 0, bottomDistance = 0;

    /// The local x (left, right) or y (top, bottom) that pins the object to that edge.
    float GetLeftDistance() const;
    float GetRightDistance() const;
    float GetTopDistance() const;
    float GetBottomDistance() const;

    void Start() override { Pin(); }
    void Update() override;

private:
    void Pin();
    int pinnedVersion = -1;
};
