/*
 * Counts the pours left and keeps the liquid's look and the serving component's HasContent in step
 * with that count. Start and Refill set it to full, and OnServedContent takes one off.
 */
#include "game/props/Jug.h"

#include "engine/core/FieldCodec.h"
#include "game/interaction/InteractableServing.h"
#include "game/ui/UiSound.h"

void Jug::Fields(engine::FieldTable<Jug>& t) {
    t.Field("JugContent", &Jug::JugContent);
    t.State("numServings", &Jug::numServings);
}

void Jug::Start() {
    interactableServing = GetComponent<InteractableServing>();
    numServings = Servings;
    if (interactableServing) interactableServing->HasContent = true;
    if (JugContent) JugContent->SetActive(true);
}

void Jug::OnServedContent() {
    numServings -= 1;
    // From 3, the first two pours leave 2 and 1 and show the half-height liquid; the third leaves
    // 0 and hides it.
    if (numServings <= 0) {
        if (interactableServing) interactableServing->HasContent = false;
        if (JugContent) JugContent->SetActive(false);
        return;
    }
    if (!JugContent) return;
    JugContent->transform()->SetLocalScale({1, 0.5f, 1});
    JugContent->transform()->SetLocalPosition({0, 0, 0});
}

void Jug::Refill() {
    // A full jug returns before the sound, so repeated calls stay quiet.
    if (numServings >= Servings) return;
    if (interactableServing) interactableServing->HasContent = true;
    numServings = Servings;
    if (JugContent) {
        JugContent->SetActive(true);
        JugContent->transform()->SetLocalPosition({0, 0, 0});
        JugContent->transform()->SetLocalScale({1, 1, 1});
    }
    game::PlaySceneSfx(&SceneSound::JarRefill);
}
