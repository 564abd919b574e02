#include "game/ui/SceneCameraBlur.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "game/ui/UIController.h"

void SceneCameraBlur::Fields(engine::FieldTable<SceneCameraBlur>& t) {
    t.Field("cameraBlur", &SceneCameraBlur::cameraBlur);
}

void SceneCameraBlur::Start() {
    if (!cameraBlur) cameraBlur = GetComponent<engine::CameraBlur>();
    if (!cameraBlur) return;
    if (UIController* ui = UIController::instance()) ui->AddCameraBlur(cameraBlur.get());
}

void SceneCameraBlur::OnDestroy() {
    // Looked up quietly: at the end of a run the controller may be gone first.
    engine::World* world = engine::World::TryCurrent();
    UIController* ui = world ? world->FindObjectOfType<UIController>() : nullptr;
    if (ui && cameraBlur) ui->RemoveCameraBlur(cameraBlur.get());
}
