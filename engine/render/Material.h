#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/DataAsset.h"

namespace engine {

/// Named colour properties for the one friendly shader. "_Color" and
/// "_TintColor" always exist (white unless set) and multiply into the drawn
/// colour; other names are kept for the game to read back. A resource file:
/// {"type": "Material", "fields": {"_Color": "#E85D5D", "colors": [{"name": "_EmissionColor", "value": [0, 0, 0]}]}}.
/// Texture offsets are kept per texture name for scrolling materials.
class Material : public DataAsset {
public:
    struct ColorProperty {
        std::string name;
        Color value;
        static void Fields(FieldTable<ColorProperty>& t);
    };

    /// Where a named texture's sampling starts, in texture units (1 = one
    /// whole texture), e.g. {"name": "_MainTex", "value": [0.25, 0]}.
    struct TextureOffset {
        std::string name;
        Vector2 value;
        static void Fields(FieldTable<TextureOffset>& t);
    };

    Material() = default;
    explicit Material(const Color& color) : mainColor(color) {}
    static void Fields(FieldTable<Material>& t);

    Color color() const { return mainColor; }
    void SetColor(const Color& value) { mainColor = value; }
    /// Black for a property the material does not have.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    bool HasProperty(std::string_view property) const;

    bool HasTextureOffset(std::string_view texture) const;
    /// Zero for a texture the material has no offset for.
    Vector2 GetTextureOffset(std::string_view texture) const;
    void SetTextureOffset(std::string_view texture, const Vector2& offset);

    /// What the shader draws with: _Color × _TintColor.
    Color drawColor() const { return mainColor * tintColor; }

    /// A copy with the same properties, named "<name> (Instance)".
    std::unique_ptr<Material> Clone() const;

    /// The white material of renderers that have none.
    static Material& Default();

private:
    Color mainColor = Color::white();
    Color tintColor = Color::white();
    std::vector<ColorProperty> colors;
    std::vector<TextureOffset> textureOffsets;
};

} // namespace engine
