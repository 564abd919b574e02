/*
 * Reads a model recipe from JSON and checks it fully, so that the mesh generators can trust their
 * arguments. Parse gives a Reader the empty recipe to fill; the Reader takes the materials first,
 * because shapes look up their material in them, and then descends through parts, their shapes and
 * their child parts. The first fault ends the read: Fail writes the message from the place the
 * Reader has been tracking, and false travels up through every caller. Optional keys that are
 * absent leave the defaults of the recipe types in place.
 */
#include "engine/render/ModelRecipe.h"

#include <cmath>
#include <initializer_list>
#include <set>
#include <string_view>

#include "engine/core/EnumTable.h"
#include "engine/render/MeshShapes.h"

namespace engine {

namespace {

using Json = nlohmann::json;

/// Reads one recipe, keeping where it is for the error: the part's path,
/// the shape and the key.
class Reader {
public:
    explicit Reader(ModelRecipe& target) : recipe(target) {}

    // Unknown keys are refused before anything is read, so a misspelt optional key is reported
    // instead of silently ignored. Materials may be missing here, but then any shape fails on its
    // material.
    bool Recipe(const Json& doc) {
        if (!doc.is_object()) return Fail("a model recipe is a JSON object with \"parts\"");
        if (!Keys(doc, {"about", "materials", "parts"})) return false;
        if (const Json* about = Find(doc, "about"); about && !about->is_string()) return Key("about"), Fail("expected a text");
        if (const Json* mats = Find(doc, "materials")) {
            Key("materials");
            if (!mats->is_object()) return Fail("expected an object of name: colour");
            for (const auto& [name, value] : mats->items()) {
                Key(name);
                Color c;
                if (!value.is_string() || !Color::FromHtml(value.get<std::string>(), c))
                    return Fail("a material is a colour \"#RRGGBB\"");
                recipe.materials.push_back({name, c});
            }
        }
        // Drops the last material's name, which would otherwise show up in the errors about parts.
        key.clear();
        const Json* parts = Find(doc, "parts");
        if (!parts) return Fail("no \"parts\"");
        if (!parts->is_array() || parts->empty()) return Key("parts"), Fail("expected a list of at least one part");
        return Parts(*parts, recipe.parts, 0);
    }

    std::string error;

private:
    // Builds the message from the tracked place and returns false, so callers can write return
    // Fail(...). With partPath "Body/Head", shapeIndex 2 and key "kind" it begins: part
    // 'Body/Head', shape 2, 'kind'. Callers must set or clear the key first; the form Key(...),
    // Fail(...) does both in one return statement.
    bool Fail(const std::string& what) {
        std::string where;
        if (!partPath.empty()) where = "part '" + partPath + "'";
        if (shapeIndex >= 0) where += (where.empty() ? "" : ", ") + ("shape " + std::to_string(shapeIndex) + shapeKind);
        if (!key.empty()) where += (where.empty() ? "" : ", ") + ("'" + key + "'");
        error = where.empty() ? what : where + ": " + what;
        return false;
    }
    void Key(std::string k) { key = std::move(k); }

    static const Json* Find(const Json& j, std::string_view k) {
        auto it = j.find(k);
        return it == j.end() ? nullptr : &*it;
    }
    // On a fault the key becomes the offending one, so the message names what was written and not
    // what was expected.
    bool Keys(const Json& j, std::initializer_list<std::string_view> allowed) {
        for (const auto& [k, v] : j.items()) {
            bool known = false;
            for (std::string_view a : allowed) known = known || k == a;
            if (!known) return Key(k), Fail("unknown key");
        }
        return true;
    }

    // Shared by lengths, angles, scales and exponents, so its bound of 36 times MaxLength is only
    // a coarse one that leaves room for angles; callers apply the tighter limits. The tests run on
    // the double, before the narrowing to float.
    bool Number(const Json& v, float& out) {
        if (!v.is_number()) return Fail("expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d)) return Fail("not a finite number");
        if (std::fabs(d) > ModelRecipe::MaxLength * 36.0) return Fail("out of range");
        out = static_cast<float>(d);
        return true;
    }
    template <std::size_t N>
    bool Numbers(const Json& v, std::array<float, N>& out) {
        if (!v.is_array() || v.size() != N) return Fail("expected " + std::to_string(N) + " numbers");
        for (std::size_t i = 0; i < N; ++i)
            if (!Number(v[i], out[i])) return false;
        return true;
    }
    /// A length: more than 0 (or at least 0 when `zeroOk`), at most MaxLength.
    bool Length(const Json& j, const char* name, float& out, bool zeroOk = false) {
        const Json* v = Find(j, name);
        // An absent key is no fault and keeps the default; callers that insist on the key call
        // Required first.
        if (!v) return true;
        Key(name);
        if (!Number(*v, out)) return false;
        if (out < 0.0f) return Fail("negative " + std::string(name));
        if (out == 0.0f && !zeroOk) return Fail(std::string(name) + " must be more than 0");
        // The cast to int keeps to_string from printing six decimals.
        if (out > ModelRecipe::MaxLength) return Fail(std::string(name) + " is more than " + std::to_string(int(ModelRecipe::MaxLength)) + " m");
        return true;
    }
    // Clears the key because the missing one is named in the text itself; a key left from an
    // earlier check would point to the wrong place.
    bool Required(const Json& j, const char* name) {
        if (Find(j, name)) return true;
        key.clear();
        return Fail("needs \"" + std::string(name) + "\"");
    }

    // Used for parts and shapes alike. Each of the three keys is optional and leaves its argument
    // untouched when absent; the tracked key is cleared at the end so that later errors do not
    // name it.
    bool Transform(const Json& j, Vector3& position, Quaternion& rotation, Vector3& scale) {
        std::array<float, 3> f{};
        if (const Json* v = Find(j, "position")) {
            Key("position");
            if (!Numbers(*v, f)) return false;
            for (float x : f)
                if (std::fabs(x) > ModelRecipe::MaxLength) return Fail("out of range");
            position = {f[0], f[1], f[2]};
        }
        if (const Json* v = Find(j, "rotation")) {
            Key("rotation");
            if (!Numbers(*v, f)) return false;
            rotation = Quaternion::Euler(f[0], f[1], f[2]);
        }
        if (const Json* v = Find(j, "scale")) {
            Key("scale");
            if (!Numbers(*v, f)) return false;
            // Negative values pass, since they mirror. Values near 0 do not, because the normals
            // are later multiplied by 1 / scale.
            for (float x : f)
                if (std::fabs(x) < 1e-3f || std::fabs(x) > ModelRecipe::MaxLength) return Fail("a scale is 0.001 to 100 either way");
            scale = {f[0], f[1], f[2]};
        }
        key.clear();
        return true;
    }

    // Reads one list of siblings and calls itself for their child parts. The top list has depth 0,
    // so at most MaxDepth lists can be nested. partPath is extended for the part being read and
    // put back for the next sibling; after a failure it stays as it is, the message being already
    // written.
    bool Parts(const Json& list, std::vector<ModelPart>& into, int depth) {
        if (depth >= ModelRecipe::MaxDepth) return Fail("parts nested too deep");
        // Names are unique among siblings only, which is enough to keep part paths distinct:
        // "Body/Eye" and "Head/Eye" may both exist.
        std::set<std::string> names;
        const std::string parentPath = partPath;
        for (const Json& j : list) {
            partPath = parentPath;
            shapeIndex = -1;
            key.clear();
            if (!j.is_object()) return Fail("a part is a JSON object");
            // Counts parts over the whole recipe, nested ones included, not per list.
            if (++partCount > ModelRecipe::MaxParts) return Fail("more than " + std::to_string(ModelRecipe::MaxParts) + " parts");
            ModelPart part;
            const Json* name = Find(j, "name");
            if (!name || !name->is_string() || name->get_ref<const std::string&>().empty())
                return Key("name"), Fail("a part needs a name");
            part.name = name->get<std::string>();
            partPath = parentPath.empty() ? part.name : parentPath + "/" + part.name;
            // "/" joins the names of a part path and ":" separates the pieces of a mesh name, so
            // neither may occur inside a name. The path is already set, so the error shows the
            // name at fault.
            if (part.name.find_first_of("/[]:") != std::string::npos) return Key("name"), Fail("a part's name has no / [ ] or :");
            if (!names.insert(part.name).second) return Fail("two parts have this name");
            if (!Keys(j, {"name", "position", "rotation", "scale", "shapes", "parts"})) return false;
            if (!Transform(j, part.position, part.rotation, part.scale)) return false;
            const Json* shapes = Find(j, "shapes");
            const Json* kids = Find(j, "parts");
            if (shapes && !shapes->is_array()) return Key("shapes"), Fail("expected a list");
            if (kids && !kids->is_array()) return Key("parts"), Fail("expected a list");
            if ((!shapes || shapes->empty()) && (!kids || kids->empty())) return Fail("an empty part: no shapes and no parts");
            if (shapes)
                for (std::size_t i = 0; i < shapes->size(); ++i) {
                    shapeIndex = static_cast<int>(i);
                    shapeKind.clear();
                    key.clear();
                    part.shapes.emplace_back();
                    if (!Shape((*shapes)[i], part.shapes.back())) return false;
                }
            // The nested call can fail on its depth before its own loop resets these, and would
            // then blame the last shape of this part.
            shapeIndex = -1;
            key.clear();
            if (kids && !Parts(*kids, part.parts, depth + 1)) return false;
            into.push_back(std::move(part));
        }
        partPath = parentPath;
        return true;
    }

    // The key must be present: v is used without a null test, so callers run Required first. The
    // list's length is checked before any point is read, and points are appended to s in file
    // order.
    bool Points(const Json& j, const char* name, std::size_t least, ModelShape& s) {
        const Json* v = Find(j, name);
        Key(name);
        if (!v->is_array()) return Fail("expected a list of [x, y] points");
        if (v->size() < least) return Fail("fewer than " + std::to_string(least) + " points");
        if (v->size() > static_cast<std::size_t>(ModelRecipe::MaxPoints)) return Fail("more than " + std::to_string(ModelRecipe::MaxPoints) + " points");
        for (const Json& p : *v) {
            std::array<float, 2> f{};
            if (!Numbers(p, f)) return false;
            if (std::fabs(f[0]) > ModelRecipe::MaxLength || std::fabs(f[1]) > ModelRecipe::MaxLength) return Fail("a point out of range");
            s.points.push_back({f[0], f[1]});
        }
        return true;
    }

    // The kind is settled first, because it decides which other keys are allowed and which are
    // required. Checks that compare two values, such as bevel against size, come after both have
    // been read.
    bool Shape(const Json& j, ModelShape& s) {
        using K = ModelShapeKind;
        if (!j.is_object()) return Fail("a shape is a JSON object");
        if (++shapeCount > ModelRecipe::MaxShapes) return Fail("more than " + std::to_string(ModelRecipe::MaxShapes) + " shapes");
        const Json* kind = Find(j, "kind");
        if (!kind || !kind->is_string()) return Key("kind"), Fail("a shape needs a \"kind\"");
        Key("kind");
        if (!EnumParse(kind->get<std::string>(), s.kind)) return Fail("unknown kind \"" + kind->get<std::string>() + "\"");
        // Set only once the kind is known to be valid; from here on, errors about this shape carry
        // it in brackets.
        shapeKind = " (" + kind->get<std::string>() + ")";
        key.clear();
        static const std::initializer_list<std::string_view> common = {"kind", "material", "position", "rotation", "scale"};
        std::vector<std::string_view> allowed(common);
        auto also = [&](std::initializer_list<std::string_view> more) { allowed.insert(allowed.end(), more); };
        switch (s.kind) {
        case K::Box: also({"size", "bevel"}); break;
        case K::Ellipsoid: also({"size"}); break;
        case K::Superellipsoid: also({"size", "exponents"}); break;
        case K::Capsule: also({"radius", "height"}); break;
        case K::Cylinder: also({"radius", "height", "bevel", "segments"}); break;
        case K::Cone: also({"radius", "radiusTop", "height", "bevel", "segments"}); break;
        case K::Torus: also({"radius", "thickness", "sweep"}); break;
        case K::Lathe: also({"profile", "segments"}); break;
        case K::Extrusion: also({"outline", "depth", "bevel"}); break;
        }
        for (const auto& [k, v] : j.items()) {
            bool known = false;
            for (std::string_view a : allowed) known = known || k == a;
            if (!known) return Key(k), Fail("unknown key for a " + kind->get<std::string>());
        }
        const Json* material = Find(j, "material");
        if (!material || !material->is_string()) return Key("material"), Fail("a shape needs a \"material\" name");
        s.material = material->get<std::string>();
        // Works because the materials were stored in the same recipe before the parts. It also
        // means that a parsed recipe never needs the builder's white default.
        if (!recipe.ColorOf(s.material)) return Key("material"), Fail("no material \"" + s.material + "\" in \"materials\"");
        if (!Transform(j, s.position, s.rotation, s.scale)) return false;

        if (s.kind == K::Box || s.kind == K::Ellipsoid || s.kind == K::Superellipsoid) {
            if (!Required(j, "size")) return false;
            std::array<float, 3> f{};
            Key("size");
            // Indexing a const JSON object requires the key to exist, which Required has just made
            // sure of.
            if (!Numbers(j["size"], f)) return false;
            for (float x : f) {
                if (x < 0.0f) return Fail("negative size");
                if (x == 0.0f || x > ModelRecipe::MaxLength) return Fail("a size is more than 0 and at most 100 m");
            }
            s.size = {f[0], f[1], f[2]};
        }
        if (s.kind == K::Capsule || s.kind == K::Cylinder || s.kind == K::Cone || s.kind == K::Torus)
            if (!Required(j, "radius") || !Length(j, "radius", s.radius)) return false;
        if (s.kind == K::Capsule || s.kind == K::Cylinder || s.kind == K::Cone)
            if (!Required(j, "height") || !Length(j, "height", s.height)) return false;
        // Read for every kind without a test: the key check above has refused them where they do
        // not belong, and an absent key passes. Zero is allowed, for a sharp edge or a pointed
        // cone.
        if (!Length(j, "bevel", s.bevel, true) || !Length(j, "radiusTop", s.radiusTop, true)) return false;
        if (s.kind == K::Cylinder) s.radiusTop = s.radius;
        // The two round ends alone take up twice the radius: radius 0.5 needs a height of at least
        // 1, and exactly 1 is a sphere.
        if (s.kind == K::Capsule && s.height < 2.0f * s.radius) return Key("height"), Fail("a capsule is at least twice its radius tall");
        // Roundings from opposite faces may meet but not overlap. For a box of 1 x 0.5 x 2 a bevel
        // of 0.25 passes, as 0.5 is not more than 0.5, while 0.3 fails.
        if (s.kind == K::Box && s.bevel * 2.0f > std::fmin(s.size.x, std::fmin(s.size.y, s.size.z)))
            return Key("bevel"), Fail("more than half the box's smallest side");
        if (s.kind == K::Torus) {
            if (!Required(j, "thickness") || !Length(j, "thickness", s.thickness)) return false;
            if (const Json* v = Find(j, "sweep")) {
                Key("sweep");
                if (!Number(*v, s.sweep)) return false;
                if (s.sweep <= 0.0f || s.sweep > 360.0f) return Fail("a sweep is more than 0 and at most 360 degrees");
            }
        }
        if (s.kind == K::Superellipsoid) {
            if (!Required(j, "exponents")) return false;
            std::array<float, 2> f{};
            Key("exponents");
            if (!Numbers(j["exponents"], f)) return false;
            for (float x : f)
                if (x < 0.1f || x > 4.0f) return Fail("an exponent is 0.1 to 4");
            s.exponents = {f[0], f[1]};
        }
        if (const Json* v = Find(j, "segments")) {
            Key("segments");
            // The integer test comes first, so 12.0 is refused as a floating-point number. The
            // range is tested as long long, before the value is narrowed to int.
            if (!v->is_number_integer() || v->get<long long>() < 3 || v->get<long long>() > 128) return Fail("segments is a whole number, 3 to 128");
            s.segments = v->get<int>();
        }
        if (s.kind == K::Lathe) {
            if (!Required(j, "profile") || !Points(j, "profile", 2, s)) return false;
            for (const Vector2& p : s.points)
                if (p.x < 0.0f) return Fail("negative radius in the profile");
            // The greatest distance from the first point, not the length along the profile. A
            // closed profile such as (1, 0), (1, 1), (1, 0) has span 1 and passes; points that all
            // coincide give 0 and fail.
            float span = 0.0f;
            for (const Vector2& p : s.points) span = std::fmax(span, (p - s.points.front()).magnitude());
            if (span < 1e-4f) return Fail("the profile has no length");
        }
        if (s.kind == K::Extrusion) {
            if (!Required(j, "outline") || !Points(j, "outline", 3, s)) return false;
            // The absolute value accepts either winding: a unit square gives 2 or -2 and passes,
            // while points on one line give 0 and fail.
            if (std::fabs(MeshShapes::TwiceArea(s.points)) < 1e-6f) return Fail("the outline encloses no area");
            if (!Required(j, "depth") || !Length(j, "depth", s.depth)) return false;
            // Tested here and not where the bevel is read, because the depth is known only now.
            // Depth 0.2 allows a bevel up to 0.1.
            if (s.bevel * 2.0f > s.depth) return Key("bevel"), Fail("more than half the depth");
        }
        key.clear();
        return true;
    }

    // The caller's recipe, filled in place; it must outlive the reader.
    ModelRecipe& recipe;
    std::string partPath, key, shapeKind;
    // Position in the current part's shape list, or -1 outside any shape, which makes Fail leave
    // the shape out.
    int shapeIndex = -1;
    int partCount = 0, shapeCount = 0;
};

} // namespace

// Starts from an empty recipe and empties it again on failure, so the caller never sees a
// half-read one. On success error is left unchanged.
bool ModelRecipe::Parse(const nlohmann::json& doc, ModelRecipe& out, std::string& error) {
    out = ModelRecipe{};
    Reader reader(out);
    if (reader.Recipe(doc)) return true;
    error = reader.error;
    out = ModelRecipe{};
    return false;
}

// Returns a pointer into materials, valid until that list changes, or null for an unknown name.
// The search is linear and case-sensitive.
const Color* ModelRecipe::ColorOf(const std::string& material) const {
    for (const auto& m : materials)
        if (m.name == material) return &m.color;
    return nullptr;
}

} // namespace engine
