/*
 * Runs the eating of a food or drink held over a character, and moves its view to the mouth
 * meanwhile. Two paths run side by side: contact starts a chain of delayed Eat calls that advance
 * foodState, while LateUpdate polls EatenNow each frame and slides the view. They meet in isBusy,
 * eatingCharacter and foodState, where a foodState equal to stageCount() means nothing is left.
 * Leaving the character cancels the pending bite; the view then glides back if the drag goes on,
 * or snaps back if it has ended. The rest pose is captured before the view is first moved, and
 * every later placement starts from it.
 */
#include "game/interaction/InteractableEatable.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/log/Debug.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterPose.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDisposable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/interaction/InteractableWearable.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

namespace {

// Takes a pointer to the SceneSound member, so the clip is looked up on the instance present at
// the moment of playing. With either singleton absent the call is silent.
void PlayShared(engine::Ref<engine::AudioClip> SceneSound::*clip) {
    SceneSound* shared = SceneSound::instance();
    auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance();
    if (shared && kit) kit->PlayClip((shared->*clip).get(), BramwickKit::SoundKitChannel::SFX_CHANNEL);
}

void SetShown(const engine::Ref<engine::GameObject>& view, bool shown) {
    if (view) view->SetActive(shown);
}

} // namespace

void InteractableEatable::Fields(engine::FieldTable<InteractableEatable>& t) {
    using E = InteractableEatable;
    t.Field("FoodViews", &E::FoodViews);
    t.Field("AlternativeViews", &E::AlternativeViews);
    t.Field("IsEmpty", &E::IsEmpty);
    t.Field("CharactersLikeIt", &E::CharactersLikeIt);
    t.Field("IsDrink", &E::IsDrink);
    t.State("interactable", &E::interactable);
    t.State("isBusy", &E::isBusy);
    t.State("foodState", &E::foodState);
    t.State("eatingCharacter", &E::eatingCharacter);
    t.State("heldAtMouth", &E::heldAtMouth);
    // Eat is scheduled and cancelled by this string, so a rename has to change the Invoke and
    // CancelInvoke calls too.
    t.Method("Eat", &E::Eat);
    t.Check("FoodViews", &E::CheckViews);
}

std::string InteractableEatable::CheckViews() const {
    // An alternative content goes into stage 0.
    if (!AlternativeViews.empty() && FoodViews.empty())
        return std::to_string(AlternativeViews.size()) + " alternative views but no stage to put them in";
    return {};
}

void InteractableEatable::Start() {
    ShowCurrentStage();
    interactable = GetComponent<::Interactable>();
    if (!IsEmpty) return;
    Clean();
    for (const auto& view : AlternativeViews) SetShown(view, false);
}

void InteractableEatable::ShowCurrentStage() {
    // A foodState equal to stageCount() matches no index, so the same loop also hides every stage;
    // Clean relies on that.
    for (std::size_t i = 0; i < FoodViews.size(); ++i) SetShown(FoodViews[i], static_cast<int>(i) == foodState);
}

void InteractableEatable::ShowAllStages() {
    for (const auto& view : FoodViews) SetShown(view, true);
}

void InteractableEatable::Clean() {
    foodState = stageCount();
    ShowCurrentStage();
}

void InteractableEatable::Refill(int refillType) {
    // With two alternatives, types 0, 1 and 2 pass and 3 is refused. An alternative also needs a
    // stage 0 to replace.
    if (refillType < 0 || refillType > static_cast<int>(AlternativeViews.size()) ||
        (refillType > 0 && FoodViews.empty())) {
        engine::Debug::LogWarning("[InteractableEatable] " + gameObject()->name() + " has no content for refill type " +
                                  std::to_string(refillType));
        return;
    }
    // Has to run before foodState is reset, since a drink's sound depends on whether it was still
    // full.
    if (!IsDrink) PlayShared(&SceneSound::OnFoodRefill);
    else if (foodState != 0) PlayShared(&SceneSound::OnLiquidRefill);
    foodState = 0;
    if (refillType == 0) return ShowAllStages();
    for (const auto& view : AlternativeViews) SetShown(view, false);
    engine::Ref<engine::GameObject> content = AlternativeViews[static_cast<std::size_t>(refillType - 1)];
    // The content it replaces would otherwise stay shown beside it for good.
    if (FoodViews[0] != content) SetShown(FoodViews[0], false);
    // The slot itself is overwritten, so a later refill of type 0 brings this content back, not
    // the one it replaced.
    FoodViews[0] = content;
    SetShown(content, true);
}

void InteractableEatable::OnDraggingOverCharacter(Character* character) {
    // The first character keeps the food until an exit clears isBusy; a second one arriving
    // meanwhile is ignored. Without any stages 0 >= 0 holds, so nothing starts.
    if (isBusy || foodState >= stageCount()) return;
    eatingCharacter = character;
    isBusy = true;
    if (CharactersLikeIt) {
        Invoke("Eat", FirstBiteDelay);
    } else if (character && character->CharacterPose()) {
        character->CharacterPose()->ShowEyesSurprise();
    }
}

// Works on the stored eatingCharacter rather than the argument, and so clears it last, after the
// eyes are back to normal.
void InteractableEatable::OnDraggingExitCharacter(Character*) {
    isBusy = false;
    // Let go of (or taken away, eaten up): back in its own place before it falls or pops in again.
    if (const InteractableDragAndDrop* drag = interactable ? interactable->DragAndDrop() : nullptr;
        !drag || !drag->IsDragging)
        PutViewBack();
    // Drops the bite still waiting, so coming back to a head starts again with the full first
    // delay.
    if (CharactersLikeIt) CancelInvoke("Eat");
    else if (eatingCharacter && eatingCharacter->CharacterPose()) eatingCharacter->CharacterPose()->ShowEyesNormal();
    eatingCharacter = nullptr;
}

void InteractableEatable::ResetCharacterContact() {
    if (isBusy || eatingCharacter) OnDraggingExitCharacter(eatingCharacter.get());
}

// Each bite schedules the next, so an early return here ends the chain until a new contact starts
// one. With three stages held over a head, bites fall at about 1, 3 and 5 s and foodState goes 1,
// 2, 3; the third hides everything and schedules no more.
void InteractableEatable::Eat() {
    ::Interactable* root = interactable.get();
    if (!root) return;
    if (const InteractableWearable* wearable = root->InteractableWearable(); wearable && wearable->IsWeared()) return;
    if (const InteractableDragAndDrop* drag = root->DragAndDrop(); !drag || !drag->IsDragging) return;
    ++foodState;
    ShowCurrentStage();
    PlayShared(IsDrink ? &SceneSound::KidDrinking : &SceneSound::KidEating);
    if (eatingCharacter && eatingCharacter->CharacterPose()) eatingCharacter->CharacterPose()->ShowEating();
    if (foodState < stageCount()) return Invoke("Eat", NextBiteDelay);
    // A disposable item is made full again before it is disposed of; any other stays empty until
    // refilled.
    if (InteractableDisposable* disposable = root->InteractableDisposable()) {
        foodState = 0;
        ShowAllStages();
        disposable->Dispose();
    }
}

// At the mouth -----------------------------------------------------------------

bool InteractableEatable::EatenNow() const {
    if (!isBusy || !CharactersLikeIt || !eatingCharacter || !eatingCharacter->CharacterPose()) return false;
    if (foodState >= stageCount() || !interactable) return false;
    const InteractableDragAndDrop* drag = interactable->DragAndDrop();
    return drag && drag->IsDragging;
}

engine::Vector3 InteractableEatable::ViewPositionFor(engine::Transform* view, const engine::Vector3& point) const {
    // The middle of what is shown, below the mouth by half its height, so the
    // top of the food is at the lips.
    engine::Vector3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    for (engine::MeshRenderer* r : view->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Mesh* mesh = r->enabled() ? r->sharedMesh() : nullptr;
        if (!mesh) continue;
        const engine::Vector3 c = mesh->boundsCenter(), e = mesh->boundsExtents();
        // The bits of corner pick the signs: 5 is binary 101, giving +x, -y, +z. All eight are
        // transformed because a turned box can have any of them as its world extreme.
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vector3 p = r->transform()->TransformPoint(
                c + engine::Vector3(corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y, corner & 4 ? e.z : -e.z));
            low = engine::Vector3::Min(low, p);
            high = engine::Vector3::Max(high, p);
        }
    }
    engine::Vector3 offset; // from the view's origin to the food's middle, in world space
    // If no mesh was found, low.x is still 1e9 and high.x -1e9, so the offset is left as it was.
    if (low.x <= high.x) {
        offset = (low + high) * 0.5f - view->position();
        // For food 0.5 high this adds 0.2: the middle lands 0.2 below the point and the top 0.05
        // above it.
        offset.y += (high.y - low.y) * 0.4f;
    }
    return point - offset;
}

void InteractableEatable::PutViewBack() {
    // Without this guard a view that was never moved would be given a stale or unset rest pose.
    if (!heldAtMouth) return;
    heldAtMouth = false;
    toMouth = 0;
    if (!interactable || !interactable->View) return;
    interactable->View->transform()->SetLocalPosition(viewRestPosition);
    interactable->View->transform()->SetLocalRotation(viewRestRotation);
}

void InteractableEatable::LateUpdate() {
    engine::Transform* view = interactable && interactable->View ? interactable->View->transform() : nullptr;
    if (!view) return;
    const bool eaten = EatenNow();
    if (!eaten && !heldAtMouth) return;
    if (engine::Tweens::IsTweening(view)) return; // a pose change of the drag owns it for now
    // Captured only on the first frame at the mouth; later the view is already displaced and would
    // give a wrong rest pose.
    if (eaten && !heldAtMouth) {
        viewRestPosition = view->localPosition();
        viewRestRotation = view->localRotation();
        heldAtMouth = true;
    }
    const InteractableDragAndDrop* drag = interactable->DragAndDrop();
    if (!eaten && !(drag && drag->IsDragging)) return PutViewBack();
    // At 0.05 s a frame each step is 0.2, so the way takes five frames. It counts down from
    // wherever it stands if the eater leaves midway.
    toMouth = engine::Mathf::Clamp01(toMouth + (eaten ? 1.0f : -1.0f) * engine::Time::deltaTime() / ToMouthSeconds);
    if (toMouth <= 0) return PutViewBack();
    // Set afresh each frame from the view's own place: the object the finger
    // holds may turn and drift; at the mouth the food stays upright and still.
    view->SetLocalPosition(viewRestPosition);
    view->SetLocalRotation(viewRestRotation);
    const engine::Vector3 own = view->position();
    const engine::Quaternion ownRotation = view->rotation();
    const float t = engine::Mathf::SmoothStep(0, 1, toMouth);
    // The local rest rotation is used here as a world rotation, which takes out the lean of the
    // held object. It must be set before ViewPositionFor, whose box depends on how the view is
    // turned.
    view->SetRotation(engine::Quaternion::Slerp(ownRotation, viewRestRotation, t));
    const engine::Vector3 mouth = ViewPositionFor(view, eatingCharacter ? eatingCharacter->CharacterPose()->MouthFront() : lastMouth);
    // Kept for the way back, when eatingCharacter is already cleared but the view still needs a
    // point to leave from.
    if (eatingCharacter) lastMouth = eatingCharacter->CharacterPose()->MouthFront();
    view->SetPosition(engine::Vector3::Lerp(own, mouth, t));
}
