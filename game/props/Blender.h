#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/interaction/IServingEvents.h"

class BlenderReceiver;

/// On the blender's root: hears that the juice was poured and tells the
/// opening, which holds the juice.
class Blender : public engine::Component, public IServingEvents {
public:
    static void Fields(engine::FieldTable<Blender>& t);

    engine::Ref<::BlenderReceiver> BlenderReceiver;

    void OnServedContent() override;
};
