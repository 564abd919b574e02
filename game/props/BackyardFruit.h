#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

/// A fruit of the house. The kitchen's blender reads which juice it makes;
/// the back-yard tree and the watermelon cart will add where it grows and
/// how it leaves them (not built yet: no fruit grows on a tree today).
class BackyardFruit : public engine::Component {
public:
    static void Fields(engine::FieldTable<BackyardFruit>& t);

    std::int32_t JuiceContent = 1; ///< 1-based juice kind: the blender's juice view and the glass's content
};
