#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ModelShapeKind { Box, Ellipsoid, Superellipsoid, Capsule, Cylinder, Cone, Torus, Lathe, Extrusion };

constexpr auto EnumTable(ModelShapeKind) {
    using K = ModelShapeKind;
    return std::array{std::pair{K::Box, "box"},         std::pair{K::Ellipsoid, "ellipsoid"},
                      std::pair{K::Superellipsoid, "superellipsoid"}, std::pair{K::Capsule, "capsule"},
                      std::pair{K::Cylinder, "cylinder"}, std::pair{K::Cone, "cone"},
                      std::pair{K::Torus, "torus"},     std::pair{K::Lathe, "lathe"},
                      std::pair{K::Extrusion, "extrusion"}};
}

/// One shape of a part, in the part's space. Lengths in metres, full sizes.
struct ModelShape {
    ModelShapeKind kind = ModelShapeKind::Box;
    std::string material;                   ///< a name from the recipe's "materials"
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();
    Vector3 size = Vector3::one();          ///< box, ellipsoid, superellipsoid
    float radius = 0.5f;                    ///< capsule, cylinder, cone (bottom), torus (ring)
    float radiusTop = 0.0f;                 ///< cone: 0 is a point
    float height = 1.0f;                    ///< capsule, cylinder, cone
    float bevel = 0.0f;                     ///< box edges, cylinder and cone rims, extrusion edges
    float thickness = 0.1f;                 ///< torus tube diameter
    float sweep = 360.0f;                   ///< torus, degrees
    float depth = 0.2f;                     ///< extrusion, along z
    Vector2 exponents = Vector2::one();     ///< superellipsoid (vertical, horizontal)
    std::vector<Vector2> points;            ///< lathe profile (r, y) or extrusion outline (x, y)
    int segments = 32;                      ///< around the axis: lathe, cylinder, cone
};

/// A named piece of a model: an object of its own once instanced, so a
/// door, a lid or a seat can move. Its transform is relative to its parent part.
struct ModelPart {
    std::string name;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();
    std::vector<ModelShape> shapes;
    std::vector<ModelPart> parts;
};

/// A model recipe of data/models (the format is in data/models/README.md),
/// read and checked. Pure and thread-safe.
struct ModelRecipe {
    struct NamedColor {
        std::string name;
        Color color;
    };
    std::vector<NamedColor> materials; ///< in file order
    std::vector<ModelPart> parts;

    /// False with `error` naming the part, the shape and the key at fault.
    static bool Parse(const nlohmann::json& doc, ModelRecipe& out, std::string& error);
    /// Null for a name the recipe has no material for.
    const Color* ColorOf(const std::string& material) const;

    static constexpr int MaxDepth = 8, MaxParts = 256, MaxShapes = 512, MaxPoints = 256;
    static constexpr float MaxLength = 100.0f; ///< no length or scale beyond this
};

} // namespace engine
