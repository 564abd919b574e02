#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"

/// The fruit tree of the back yard. It grows one kind of fruit at a time;
/// once three of them are gone (eaten, juiced, binned) every fruit of that
/// kind comes back to its branch and the next kind pops out instead. A
/// fruit picked off it makes the leaves rustle.
class Backyard_Tree : public engine::Component {
public:
    static void Fields(engine::FieldTable<Backyard_Tree>& t);

    static constexpr std::int32_t FruitsPerKind = 3; ///< fruits gone before the next kind grows

    engine::Ref<engine::Transform> FruitsGroup;      ///< one child per kind of fruit, each holding its fruits
    engine::Ref<engine::GameObject> FallingLeaves;   ///< shown again to restart the leaves
    engine::Ref<engine::Transform> Folliage;         ///< the crown that rustles

    std::int32_t ActualFruitGroup() const { return actualFruitGroup; }
    std::int32_t FruitsDisposed() const { return fruitsDisposed; }

    void Start() override;
    void OnDestroy() override;

    /// Rustles the crown and lets leaves fall.
    void ShowLeaves();
    /// One fruit of the tree is gone for good.
    void OnDisposedFruit();

private:
    std::string CheckGroups() const;
    void ShowFruitGroup();
    std::int32_t GroupCount() const;

    std::int32_t fruitsDisposed = 0;
    std::int32_t actualFruitGroup = 0;
    engine::TweenHandle shakeTweener, turnTweener;
};
