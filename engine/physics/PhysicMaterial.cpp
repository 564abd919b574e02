/*
 * Blends two surfaces' values into one, whichever side comes first.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

namespace engine {

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    // Declaration order is the precedence: 0.6 Average against 0.5 Multiply gives 0.3.
    switch (std::max(modeA, modeB)) {
    case PhysicMaterialCombine::Average: return 0.5f * (a + b);
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    // Reached only by values outside the enum.
    return 0.5f * (a + b);
}

} // namespace engine
