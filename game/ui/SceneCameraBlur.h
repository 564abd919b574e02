#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraBlur.h"

/// Hands its camera's blur to the UI controller while its scene lives, so
/// popups blur whatever scene is behind them.
class SceneCameraBlur : public engine::Component {
public:
    static void Fields(engine::FieldTable<SceneCameraBlur>& t);

    engine::Ref<engine::CameraBlur> cameraBlur; ///< empty: the one on its own object

    void Start() override;
    void OnDestroy() override;
};
