#pragma once
#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional };

constexpr auto EnumTable(LightType) { return std::array{std::pair{LightType::Directional, "Directional"}}; }

/// A directional light shining along its transform's +z. The first enabled
/// light lights the scene.
class Light : public Component {
public:
    static void Fields(FieldTable<Light>& t);

    LightType type = LightType::Directional;
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 0.6f;

    void OnEnable() override;
    void OnDisable() override;
};

/// Scene-wide light settings.
class RenderSettings {
public:
    static inline Color ambientLight{0.58f, 0.6f, 0.66f, 1.0f};
    static inline float ambientIntensity = 1.0f;
    static void Reset() {
        ambientLight = {0.58f, 0.6f, 0.66f, 1.0f};
        ambientIntensity = 1.0f;
    }
};

} // namespace engine
