#include "game/props/Lamp.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/PointerEventData.h"
#include "game/props/PropTouch.h"
#include "game/ui/UiSound.h"

void Lamp::Fields(engine::FieldTable<Lamp>& t) {
    t.Field("_light", &Lamp::_light);
    t.State("isOn", &Lamp::isOn);
}

void Lamp::Start() {
    isOn = false;
    if (_light) _light->SetActive(false);
}

void Lamp::OnPointerClick(engine::PointerEventData& eventData) {
    props::TapBurstAt(eventData.position);
    // A click a child can hear, as every tap answers with a sound.
    game::PlaySceneSfx(&SceneSound::GenericButton);
    isOn = !isOn;
    if (_light) _light->SetActive(isOn);
}
