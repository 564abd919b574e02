#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/interaction/IDisposeEvents.h"

class Backyard_Tree;

/// Tells the back-yard tree when its fruit is gone (eaten, juiced, binned).
class FruitFromTree : public engine::Component, public IDisposeEvents {
public:
    static void Fields(engine::FieldTable<FruitFromTree>& t);

    engine::Ref<Backyard_Tree> BackyardTree;

    void OnDispose() override;
};
