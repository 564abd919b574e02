/*
 * Sets the world rotation, not the local one, cancelling the parent's turn.
 */
#include "game/props/KeepRotation.h"

#include "engine/core/GameObject.h"

void KeepRotation::LateUpdate() { transform()->SetRotation(engine::Quaternion::identity()); }
