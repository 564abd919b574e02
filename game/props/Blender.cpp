/*
 * Forwards the served event from this component to the receiver, if one is set.
 */
#include "game/props/Blender.h"

#include "engine/core/FieldCodec.h"
#include "game/props/BlenderReceiver.h"

void Blender::Fields(engine::FieldTable<Blender>& t) { t.Field("BlenderReceiver", &Blender::BlenderReceiver); }

void Blender::OnServedContent() {
    if (BlenderReceiver) BlenderReceiver->OnServedContent();
}
