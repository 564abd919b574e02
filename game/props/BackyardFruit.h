#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/interaction/IWhileDragAndDropEvents.h"

class Backyard_Tree;
class Interactable;

/// A fruit of the house. The kitchen's blender reads which juice it makes.
/// Picked off the back-yard tree it makes the leaves rustle; a watermelon
/// taken off the cart makes the others on the cart hop.
class BackyardFruit : public engine::Component, public IWhileDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<BackyardFruit>& t);

    engine::Ref<Backyard_Tree> Tree;
    std::int32_t JuiceContent = 1; ///< 1-based juice kind: the blender's juice view and the glass's content
    bool IsOnTree = false;
    engine::Ref<engine::Transform> HandcartWatermelonGroup; ///< the cart's watermelons, that hop
    bool IsCartWatermelon = false;

    bool IsOnCart() const { return isOnCart; }

    void Awake() override;
    void OnDrag() override;
    void OnDrop() override;

private:
    engine::Ref<::Interactable> interactable;
    bool isOnCart = true;
};
