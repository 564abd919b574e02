#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/interaction/IWhileDragAndDropEvents.h"

/// The magic wand: it sparkles and tinkles while it is carried.
class Wand : public engine::Component, public IWhileDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<Wand>& t);

    engine::Ref<engine::GameObject> Sparkles;

    void Start() override;
    void OnDrag() override;
    void OnDrop() override;
};
