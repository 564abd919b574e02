/*
 * Turns a dropped fruit into juice and keeps the lid, the juice views and the serving facet in
 * step. The fullness flag lives in InteractableServing, while contentNum says which juice it is,
 * counted from 1 with 0 for none. A drop sets both and then calls FillFromContent to show the
 * matching view; OnServedContent clears both and hides the views. Hovering only moves the lid.
 */
#include "game/props/BlenderReceiver.h"

#include <functional>

#include "engine/log/Debug.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDisposable.h"
#include "game/interaction/InteractableServing.h"
#include "game/props/BackyardFruit.h"
#include "game/props/KitchenEffects.h"
#include "game/ui/UiSound.h"

using engine::Ease;
using engine::Tweens;

void BlenderReceiver::Fields(engine::FieldTable<BlenderReceiver>& t) {
    t.Field("BlenderTopView", &BlenderReceiver::BlenderTopView);
    t.Field("BlenderContent", &BlenderReceiver::BlenderContent);
    t.Field("Interactable", &BlenderReceiver::Interactable);
    t.Field("InteractableServing", &BlenderReceiver::InteractableServing);
    t.State("contentNum", &BlenderReceiver::contentNum);
    t.Check("BlenderContent", &BlenderReceiver::CheckContent);
}

// Every fruit of the scene must name a juice view this blender has.
std::string BlenderReceiver::CheckContent() const {
    for (std::size_t i = 0; i < BlenderContent.size(); ++i)
        if (!BlenderContent[i]) return "juice view " + std::to_string(i) + " is empty";
    const engine::Scene* scene = gameObject()->scene();
    if (!scene) return {};
    const auto views = static_cast<std::int32_t>(BlenderContent.size());
    std::string complaint;
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
        if (const auto* fruit = t->gameObject()->GetComponent<BackyardFruit>();
            complaint.empty() && fruit && (fruit->JuiceContent < 1 || fruit->JuiceContent > views))
            complaint = t->gameObject()->name() + " makes juice " + std::to_string(fruit->JuiceContent) + " but " +
                        gameObject()->name() + " has " + std::to_string(views) + " juice views";
        for (engine::Transform* child : t->children()) visit(child);
    };
    for (engine::Transform* root : scene->rootTransforms()) visit(root);
    return complaint;
}

void BlenderReceiver::Start() { FillFromContent(); }

// A blender without a serving facet counts as empty here; OnDragEndedOverThis tests for the facet
// itself before it accepts a fruit.
bool BlenderReceiver::HasContent() const { return InteractableServing && InteractableServing->HasContent; }

void BlenderReceiver::FillFromContent() {
    // All views are hidden first, so at most the one chosen below is left showing.
    for (const auto& view : BlenderContent)
        if (view) view->gameObject()->SetActive(false);
    if (InteractableServing) InteractableServing->RefillType = contentNum;
    // Reads the serving flag, so a caller that fills the blender must set that flag before calling
    // this.
    if (!HasContent()) return;
    // Guards the index below: with four views the numbers 1 to 4 are valid and map to indices 0 to
    // 3.
    if (contentNum < 1 || contentNum > static_cast<std::int32_t>(BlenderContent.size())) {
        engine::Debug::LogWarning("[BlenderReceiver] " + gameObject()->name() + " has no juice view " +
                                  std::to_string(contentNum));
        return;
    }
    if (auto& view = BlenderContent[static_cast<std::size_t>(contentNum - 1)]) view->gameObject()->SetActive(true);
}

// Let go over a nearer receiver that took it: no exit comes, the lid shuts anyway.
void BlenderReceiver::Update() {
    if (::Interactable* gone = nullptr; heldOver.TakeUnheardRelease(gone)) CloseLid();
}

void BlenderReceiver::OnDraggingOver(::Interactable* interactable) {
    if (!interactable || interactable->InteractableType != InteractableType::FRUIT) return;
    // Noted before the fullness check, so a fruit over a full blender is tracked as well, though
    // the lid stays put.
    heldOver.Arrived(interactable);
    if (HasContent() || lidOpen) return;
    lidOpen = true;
    blenderTweener.Kill();
    if (BlenderTopView)
        blenderTweener = Tweens::DOLocalRotate(BlenderTopView.get(), {90, 0, 0}, 0.4f).SetEase(Ease::OutBack);
}

void BlenderReceiver::OnDragExit(::Interactable* interactable) {
    heldOver.Left(interactable);
    if (interactable && interactable->InteractableType == InteractableType::FRUIT) CloseLid();
}

void BlenderReceiver::CloseLid() {
    // Makes repeated calls harmless: the exit and Update paths may both ask, and only the first
    // starts the closing tween.
    if (!lidOpen) return;
    lidOpen = false;
    blenderTweener.Kill();
    if (BlenderTopView)
        blenderTweener = Tweens::DOLocalRotate(BlenderTopView.get(), {0, 0, 0}, 0.3f).SetEase(Ease::InOutExpo);
}

bool BlenderReceiver::OnDragEndedOverThis(::Interactable* interactable) {
    // A full blender or one without a serving facet refuses the fruit before any effect plays or
    // any state changes.
    if (!interactable || interactable->InteractableType != InteractableType::FRUIT || HasContent() ||
        !InteractableServing)
        return false;
    const auto* fruit = interactable->GetComponent<BackyardFruit>();
    const auto views = static_cast<std::int32_t>(BlenderContent.size());
    // The same range as in CheckContent, tested again at the drop so that a fruit with no matching
    // view is kept rather than disposed of.
    if (!fruit || fruit->JuiceContent < 1 || fruit->JuiceContent > views) {
        engine::Debug::LogWarning("[BlenderReceiver] " + interactable->gameObject()->name() +
                                  " makes no juice this blender shows; refused");
        return false;
    }
    game::PlaySceneSfx(&SceneSound::OnSuccess);
    kitchen::SuccessBurstAt(transform(), 100);
    InteractableServing->HasContent = true;
    // The juice number is copied out before Dispose, and the fruit is not read after that.
    contentNum = fruit->JuiceContent;
    if (InteractableDisposable* disposable = interactable->InteractableDisposable()) disposable->Dispose();
    FillFromContent();
    // The blender whirs: a short shake of the whole jar.
    if (Interactable && Interactable->View) {
        // Completes a running shake instead of just stopping it, so the new one does not start
        // from a tilted jar.
        shakeTweener.Kill(true);
        shakeTweener = Tweens::DOShakeRotation(Interactable->View->transform(), 0.5f, {0, 0, 8}, 20);
    }
    return true;
}

void BlenderReceiver::OnServedContent() {
    // Number, views and serving flag are cleared together; with the flag down, the next fruit can
    // lift the lid and be accepted.
    contentNum = 0;
    for (const auto& view : BlenderContent)
        if (view) view->gameObject()->SetActive(false);
    if (InteractableServing) InteractableServing->HasContent = false;
}
