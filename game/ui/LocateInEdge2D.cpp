/*
 * Keeps an object at set distances from the screen's edges by rewriting its local position. Start
 * pins it once, and Update pins it again whenever the camera's EdgesVersion differs from the one
 * last used, so frames without a change cost one comparison.
 */
#include "game/ui/LocateInEdge2D.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "game/ui/CameraController2D.h"

void EdgesToLocate::Fields(engine::FieldTable<EdgesToLocate>& t) {
    t.Field("ToEdge", &EdgesToLocate::ToEdge);
    t.Field("Desviation", &EdgesToLocate::Desviation);
}

void LocateInEdge2D::Fields(engine::FieldTable<LocateInEdge2D>& t) {
    using L = LocateInEdge2D;
    t.Field("AdjustProperties", &L::AdjustProperties);
    t.Field("leftDistance", &L::leftDistance);
    t.Field("rightDistance", &L::rightDistance);
    t.Field("topDistance", &L::topDistance);
    t.Field("bottomDistance", &L::bottomDistance);
}

float LocateInEdge2D::GetLeftDistance() const { return CameraController2D::Left.x + leftDistance; }
float LocateInEdge2D::GetRightDistance() const { return CameraController2D::Right.x + rightDistance; }
float LocateInEdge2D::GetTopDistance() const { return CameraController2D::Top.y + topDistance; }
float LocateInEdge2D::GetBottomDistance() const { return CameraController2D::Bottom.y + bottomDistance; }

void LocateInEdge2D::Update() {
    // The edges are redone by the camera's own update after a resize; pin once they are.
    if (pinnedVersion != CameraController2D::EdgesVersion) Pin();
}

void LocateInEdge2D::Pin() {
    pinnedVersion = CameraController2D::EdgesVersion;
    engine::Transform* t = transform();
    for (const EdgesToLocate& entry : AdjustProperties) {
        // Read afresh for each entry, so a second pin keeps what the first one set: Left then Top
        // changes x, then y. Two entries on the same axis leave the later one in force.
        engine::Vector3 p = t->localPosition();
        switch (entry.ToEdge) {
        case Edges::Left:
            leftDistance = entry.Desviation;
            p.x = GetLeftDistance();
            break;
        case Edges::Right:
            // The distance is stored first because the getter adds it to the edge: a right edge at
            // 8 with a Desviation of -1.5 gives x 6.5.
            rightDistance = entry.Desviation;
            p.x = GetRightDistance();
            break;
        case Edges::Top:
            topDistance = entry.Desviation;
            p.y = GetTopDistance();
            break;
        case Edges::Bottom:
            bottomDistance = entry.Desviation;
            p.y = GetBottomDistance();
            break;
        }
        t->SetLocalPosition(p);
    }
}
