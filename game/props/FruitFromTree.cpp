/*
 * Passes the fruit's dispose event on to its tree; with no tree set, nothing happens.
 */
#include "game/props/FruitFromTree.h"

#include "engine/core/FieldCodec.h"
#include "game/props/Backyard_Tree.h"

void FruitFromTree::Fields(engine::FieldTable<FruitFromTree>& t) {
    t.Field("BackyardTree", &FruitFromTree::BackyardTree);
}

void FruitFromTree::OnDispose() {
    if (BackyardTree) BackyardTree->OnDisposedFruit();
}
