/*
 * Ties the engine's component and asset classes to the names that data files use for them, then
 * sets up the audio and model resources. It is one plain list run from top to bottom, and a
 * component missing from it cannot be found by name through ComponentRegistry::Find.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/PathFollower.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlur.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/StartCalls.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

// The string is the name that data files must spell exactly, as the lookup is case-sensitive. A
// C++ class can therefore be renamed freely, while changing its string breaks the files that use
// it. The order of the component lines decides only their order in ComponentRegistry::All, and a
// second run does not list a component twice.
void RegisterEngineComponents() {
    ComponentRegistry::Register<Transform>("Transform");
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    // The names leave out the `ui::` namespace, so they share one set of names with the other
    // components and must differ from them.
    ComponentRegistry::Register<ui::Image>("Image");
    ComponentRegistry::Register<ui::RawImage>("RawImage");
    ComponentRegistry::Register<ui::Text>("Text");
    ComponentRegistry::Register<ui::Button>("Button");
    ComponentRegistry::Register<ui::StartCalls>("StartCalls");
    ComponentRegistry::Register<ui::Toggle>("Toggle");
    ComponentRegistry::Register<ui::Slider>("Slider");
    ComponentRegistry::Register<ui::ScrollRect>("ScrollRect");
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    // Goes through AssetRegistry, like Material and RenderTexture below, so ComponentRegistry::All
    // does not list it among the colliders.
    AssetRegistry::Register<PhysicMaterial>("PhysicMaterial");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D"); // touch areas only
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<CameraBlur>("CameraBlur");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<PathFollower>("PathFollower");
    AssetRegistry::Register<Material>("Material");
    AssetRegistry::Register<RenderTexture>("RenderTexture");
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<AudioListener>("AudioListener");
    RegisterAudio(); // the "Sounds/" resources and the audio= setting
    ModelLibrary::Register(); // the "Models/" resources
}

} // namespace engine
