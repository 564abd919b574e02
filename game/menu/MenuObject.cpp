#include "game/menu/MenuObject.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void MenuObject::Fields(engine::FieldTable<MenuObject>& t) {
    t.Field("delay", &MenuObject::delay);
    t.State("originalPosition", &MenuObject::originalPosition);
}

void MenuObject::Awake() { originalPosition = transform()->position(); }

// A scene loaded with its activation held back creates its objects inactive,
// and a routine can only run on an active one; disabling stops it.
void MenuObject::OnEnable() { StartCoroutine(HopLoop()); }

engine::Routine MenuObject::HopLoop() {
    for (;;) {
        co_await engine::WaitForSeconds{delay};
        Hop(); // the next wait runs from the hop's start
    }
}

void MenuObject::Hop() {
    engine::Transform* t = transform();
    const float restY = originalPosition.y;
    engine::Tweens::DOMoveY(t, restY + HopHeight, HopSeconds)->OnComplete([t, restY] {
        engine::Tweens::DOMoveY(t, restY, HopSeconds);
    });
}
