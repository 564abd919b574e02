/*
 * Steps an index through the pictures and one extra blank position, then has Show bring the
 * objects in line with it.
 */
#include "game/props/Monitor.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/PointerEventData.h"
#include "game/props/PropTouch.h"
#include "game/ui/UiSound.h"

void Monitor::Fields(engine::FieldTable<Monitor>& t) {
    t.Field("image", &Monitor::image);
    t.Field("view", &Monitor::view);
    t.State("index", &Monitor::index);
}

void Monitor::Start() {
    index = static_cast<int>(image.size()); // blank
    Show();
}

void Monitor::OnPointerClick(engine::PointerEventData& eventData) {
    props::TapBurstAt(eventData.position);
    game::PlaySceneSfx(&SceneSound::GenericButton);
    const int count = static_cast<int>(image.size());
    // With three pictures the index goes from 3 (blank) to 0, 1, 2 and back to 3. With none it
    // stays 0.
    index = index >= count ? 0 : index + 1; // after the last picture, blank
    Show();
}

void Monitor::Show() {
    for (std::size_t i = 0; i < image.size(); ++i)
        if (image[i]) image[i]->SetActive(static_cast<int>(i) == index);
}
