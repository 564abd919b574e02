#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

/// Narrows the main camera's vertical field of view on very wide screens,
/// where the picture would otherwise look small. Looks again when the
/// screen's size changes, giving the camera back its own view below the ratio.
class CameraFieldOfView : public engine::Component {
public:
    static void Fields(engine::FieldTable<CameraFieldOfView>& t);

    float minRatio = 2;      ///< width / height above which the view narrows
    float fieldOfView = 35;  ///< degrees, vertical

    void Awake() override;
    void Update() override;

private:
    void Apply();
    int appliedVersion = 0;
    float ownFieldOfView = -1; // the camera's view before this narrowed it
};
