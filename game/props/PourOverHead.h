#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

class Character;
class Interactable;

/// The pour the watering can and the bucket share: the held thing's view
/// flies above the child's head, tips over it with a splash at `splashOffset`
/// from the pouring point, straightens and flies back, then is free again.
namespace PourOverHead {

constexpr float Seconds = 1.21f; ///< the whole pour, from the drop to free again

/// Starts the pour; the returned sequence is the one to stop it with.
engine::SequenceHandle Start(Interactable* poured, Character* character, engine::GameObject* splash,
                             engine::Vector3 splashOffset, std::function<void()> done = {});

} // namespace PourOverHead
