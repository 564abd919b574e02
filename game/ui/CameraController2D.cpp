/*
 * Fits a camera to the screen's shape and publishes the visible edges in static fields. Awake
 * applies the full scene pose; Update applies again only when the screen's size version has
 * changed, and then keeps the camera's x. An orthographic camera gets a size and may compute the
 * edges, while a perspective one only gets a pose. Because the edges are shared, they carry their
 * own version number, which lets one camera compute them per screen size while the others skip it.
 */
#include "game/ui/CameraController2D.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

void CameraController2D::Fields(engine::FieldTable<CameraController2D>& t) {
    using C = CameraController2D;
    t.Field("PixelsPerUnit", &C::PixelsPerUnit);
    t.Field("IsLandscape", &C::IsLandscape);
    t.Field("CameraPosition_Phone", &C::CameraPosition_Phone);
    t.Field("CameraRotation_Phone", &C::CameraRotation_Phone);
    t.Field("CameraPosition_Tablet", &C::CameraPosition_Tablet);
    t.Field("CameraRotation_Tablet", &C::CameraRotation_Tablet);
}

bool CameraController2D::IsTabletLike(float width, float height, bool isLandscape) {
    if (width <= 0 || height <= 0) return false;
    // In landscape 1920x1080 gives 0.5625, phone-like, and 2048x1536 gives 0.75, tablet-like.
    const float ratio = height / width;
    // Upright the squarer screen has the smaller ratio (3:4 is 1.33, 9:16 is 1.78).
    return isLandscape ? ratio > 2.0f / 3.0f : ratio < 1.5f;
}

void CameraController2D::ResetEdges() {
    // A zero width marks the edges as stale, so the next orthographic Apply computes them.
    PixelWidth = PixelHeight = 0;
    Left = Right = Top = Bottom = TopLeft = TopRight = BottomLeft = BottomRight = {};
    IsPhone = false;
    EdgesVersion = 0;
}

void CameraController2D::Awake() { Apply(false); }

void CameraController2D::Update() {
    if (appliedVersion == engine::Screen::sizeVersion) return;
    Apply(true);
    engine::Debug::Log("[CameraController2D] The screen is " + std::to_string(engine::Screen::width) + "x" +
                       std::to_string(engine::Screen::height) + " now; " + gameObject()->name() + " follows it");
}

void CameraController2D::Apply(bool keepX) {
    // Noted before the camera check, so an object without a camera warns once per size change and
    // not every frame.
    appliedVersion = engine::Screen::sizeVersion;
    engine::Camera* camera = gameObject()->GetComponent<engine::Camera>();
    if (!camera) {
        engine::Debug::LogWarning("[CameraController2D] " + gameObject()->name() + " has no camera; nothing to set");
        return;
    }
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    const bool tablet = IsTabletLike(w, h, IsLandscape);
    if (camera->orthographic) {
        if (!tablet) IsPhone = true;
        camera->orthographicSize = tablet ? TabletSize : PhoneSize;
    } else {
        engine::Transform* t = transform();
        engine::Vector3 position = tablet ? CameraPosition_Tablet : CameraPosition_Phone;
        if (keepX) position.x = t->localPosition().x;
        t->SetLocalPosition(position);
        t->SetLocalEulerAngles(tablet ? CameraRotation_Tablet : CameraRotation_Phone);
    }
    // Once per screen size: the first orthographic camera after a change sets them.
    const bool stale = PixelWidth == 0 || EdgesVersion != engine::Screen::sizeVersion;
    if (!camera->orthographic || !stale) return;
    if (tablet) IsPhone = false;
    const float s = camera->orthographicSize, p = static_cast<float>(PixelsPerUnit);
    // Twice the orthographic size is the visible height in units, and w / h scales it to the
    // width: 1920x1080 at size 6.4 and 100 pixels per unit gives about 2276 x 1280, so Right.x is
    // about 11.38 and Top.y is 6.4. The edges are measured from the centre of the view, not from
    // the camera's position.
    PixelWidth = s * w * p * 2 / h;
    PixelHeight = s * p * 2;
    Left = {-PixelWidth / p * 0.5f, 0};
    Right = {PixelWidth / p * 0.5f, 0};
    Top = {0, PixelHeight / p * 0.5f};
    Bottom = {0, -PixelHeight / p * 0.5f};
    TopLeft = Left + Top;
    TopRight = Right + Top;
    BottomLeft = Left + Bottom;
    BottomRight = Right + Bottom;
    EdgesVersion = engine::Screen::sizeVersion;
}
