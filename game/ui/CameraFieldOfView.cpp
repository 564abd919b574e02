/*
 * Picks between two vertical fields of view by the camera's aspect, at Awake and after each change
 * of the screen's size version.
 */
#include "game/ui/CameraFieldOfView.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

void CameraFieldOfView::Fields(engine::FieldTable<CameraFieldOfView>& t) {
    t.Field("minRatio", &CameraFieldOfView::minRatio);
    t.Field("fieldOfView", &CameraFieldOfView::fieldOfView);
}

void CameraFieldOfView::Awake() { Apply(); }

void CameraFieldOfView::Update() {
    if (appliedVersion != engine::Screen::sizeVersion) Apply();
}

void CameraFieldOfView::Apply() {
    appliedVersion = engine::Screen::sizeVersion;
    engine::Camera* camera = gameObject()->GetComponent<engine::Camera>(); // the main camera it sits on, before it is listed
    if (!camera) camera = engine::Camera::main();
    if (!camera) return;
    // Read once, before the first write below, because later the camera may hold the narrowed
    // value; a negative number means not read yet.
    if (ownFieldOfView < 0) ownFieldOfView = camera->fieldOfView;
    camera->fieldOfView = camera->aspect() > minRatio ? fieldOfView : ownFieldOfView;
}
