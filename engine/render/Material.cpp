/*
 * Stores a material's named colours and texture offsets and finds them by name. Two colours have
 * members of their own and the rest sit in a list, so the named colour accessors test the two
 * fixed names before scanning. Setters overwrite the first matching entry or append a new one, so
 * they never add a second entry for a name.
 */
#include "engine/render/Material.h"

#include "engine/core/FieldCodec.h"

namespace engine {

void Material::ColorProperty::Fields(FieldTable<ColorProperty>& t) {
    t.Field("name", &ColorProperty::name);
    t.Field("value", &ColorProperty::value);
}

void Material::TextureOffset::Fields(FieldTable<TextureOffset>& t) {
    t.Field("name", &TextureOffset::name);
    t.Field("value", &TextureOffset::value);
}

void Material::Fields(FieldTable<Material>& t) {
    // These strings are the keys a resource file uses, so renaming one changes the file format.
    t.Field("_Color", &Material::mainColor);
    t.Field("_TintColor", &Material::tintColor);
    t.Field("colors", &Material::colors);
    t.Field("textureOffsets", &Material::textureOffsets);
}

bool Material::HasTextureOffset(std::string_view texture) const {
    for (const auto& o : textureOffsets)
        if (o.name == texture) return true;
    return false;
}

Vector2 Material::GetTextureOffset(std::string_view texture) const {
    for (const auto& o : textureOffsets)
        if (o.name == texture) return o.value;
    // The same result as a stored zero offset; HasTextureOffset tells the two apart.
    return Vector2::zero();
}

void Material::SetTextureOffset(std::string_view texture, const Vector2& offset) {
    for (auto& o : textureOffsets)
        if (o.name == texture) {
            o.value = offset;
            return;
        }
    textureOffsets.push_back({std::string(texture), offset});
}

Color Material::GetColor(std::string_view property) const {
    // Tested first, so an entry named "_Color" in a loaded colors list is not read here.
    if (property == "_Color") return mainColor;
    if (property == "_TintColor") return tintColor;
    for (const auto& c : colors)
        if (c.name == property) return c.value;
    return Color::black();
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (property == "_Color") mainColor = value;
    else if (property == "_TintColor") tintColor = value;
    else {
        for (auto& c : colors)
            if (c.name == property) {
                c.value = value;
                return;
            }
        colors.push_back({std::string(property), value});
    }
}

bool Material::HasProperty(std::string_view property) const {
    if (property == "_Color" || property == "_TintColor") return true;
    for (const auto& c : colors)
        if (c.name == property) return true;
    return false;
}

std::unique_ptr<Material> Material::Clone() const {
    // Copies member by member: a field added to Material must be added here too, or clones lose
    // it. The lists are copied by value, so changing the clone leaves the source alone.
    auto copy = std::make_unique<Material>();
    copy->mainColor = mainColor;
    copy->tintColor = tintColor;
    copy->colors = colors;
    copy->textureOffsets = textureOffsets;
    copy->SetName(name() + " (Instance)");
    return copy;
}

Material& Material::Default() {
    // Built once, on the first call, and shared: a change made through the returned reference
    // reaches everyone who uses it.
    static Material* white = [] {
        auto* m = new Material(); // lives as long as the process: renderers may outlive any world
        m->SetName("Default-Material");
        return m;
    }();
    return *white;
}

} // namespace engine
