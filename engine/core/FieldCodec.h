/*
 * Converts a field value between JSON and C++ and copies it between objects, through a FieldCodec
 * specialization picked at compile time from the field's type. Lists and records hand their parts
 * to the codecs of those parts, so nested data is handled by recursion, and each level puts its
 * index or key in front of an error from below. Read returns false with a text in `error` when the
 * value does not fit. References differ: their Read queues the lookup in the read context, so the
 * place being filled must not move until that queue has run.
 */
#pragma once
#include <array>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

// How each kind of field value is read from JSON, written to the dump and
// copied by Instantiate. Enums are written by name (engine/core/EnumTable.h).

namespace engine {

namespace field_detail {
inline const char* KindOf(const Json& v) { return v.type_name(); }
inline std::string Expected(const char* what, const Json& v) {
    return std::string("expected ") + what + ", got " + KindOf(v);
}
// Accepts from `minCount` to N numbers and writes only as many entries as the JSON has, so entries
// beyond them keep what the caller put there. A wrong element can fail after earlier ones are
// written, which is why the callers read into a local array.
template <std::size_t N>
bool ReadFloats(const Json& v, std::array<float, N>& out, std::string& error, std::size_t minCount = N) {
    if (!v.is_array() || v.size() < minCount || v.size() > N) {
        error = Expected((std::to_string(N) + " numbers").c_str(), v);
        return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            error = Expected("a number", v[i]);
            return false;
        }
        out[i] = v[i].get<float>();
    }
    return true;
}
// JSON has no way to write infinity or NaN, so these become null in the dump.
inline Json Number(float f) { return std::isfinite(f) ? Json(f) : Json(nullptr); }
} // namespace field_detail

/// Plain values copy as they are.
template <class V>
struct PlainCopy {
    static void Copy(const V& from, V& to, FieldCopyContext&) { to = from; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static bool Read(const Json& v, bool& out, FieldReadContext&, std::string& error) {
        // The comma expression sets the error text and then returns false; the other codecs use
        // the same form.
        if (!v.is_boolean()) return error = field_detail::Expected("true or false", v), false;
        out = v.get<bool>();
        return true;
    }
    static Json Write(bool value, FieldWriteContext&) { return value; }
};

// std::is_integral_v holds for bool too, so bool is ruled out here and keeps its own codec, which
// takes true or false but no numbers.
template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct FieldCodec<I> : PlainCopy<I> {
    static bool Read(const Json& v, I& out, FieldReadContext&, std::string& error) {
        // The JSON type decides, not the value: 2 is accepted, while 2.0 is parsed as a
        // floating-point number and refused.
        if (!v.is_number_integer()) return error = field_detail::Expected("a whole number", v), false;
        out = v.get<I>();
        return true;
    }
    static Json Write(I value, FieldWriteContext&) { return value; }
};

template <class F>
    requires std::is_floating_point_v<F>
struct FieldCodec<F> : PlainCopy<F> {
    static bool Read(const Json& v, F& out, FieldReadContext&, std::string& error) {
        if (!v.is_number()) return error = field_detail::Expected("a number", v), false;
        out = v.get<F>();
        return true;
    }
    // Number takes a float, so a double is written with float precision.
    static Json Write(F value, FieldWriteContext&) { return field_detail::Number(static_cast<float>(value)); }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static bool Read(const Json& v, std::string& out, FieldReadContext&, std::string& error) {
        if (!v.is_string()) return error = field_detail::Expected("a text", v), false;
        out = v.get<std::string>();
        return true;
    }
    static Json Write(const std::string& value, FieldWriteContext&) { return value; }
};

template <NamedEnum E>
struct FieldCodec<E> : PlainCopy<E> {
    // Names must match in case. With a table that holds Intro, the text "intro" fails with:
    // unknown name "intro" (one of Intro, ...). EnumParse writes `out` only on a match, so a
    // failed read leaves the old value.
    static bool Read(const Json& v, E& out, FieldReadContext&, std::string& error) {
        if (v.is_string() && EnumParse(v.get<std::string>(), out)) return true;
        std::string names;
        for (const auto& [member, name] : EnumTable(E{})) names += std::string(names.empty() ? "" : ", ") + name;
        error = (v.is_string() ? "unknown name \"" + v.get<std::string>() + "\"" : field_detail::Expected("a name", v)) +
                " (one of " + names + ")";
        return false;
    }
    static Json Write(E value, FieldWriteContext&) {
        const char* name = EnumName(value);
        // A value outside the table is written as its number, so the dump still shows it; Read
        // takes names only.
        return name ? Json(name) : Json(static_cast<long long>(value));
    }
};

template <>
struct FieldCodec<Vector2> : PlainCopy<Vector2> {
    static bool Read(const Json& v, Vector2& out, FieldReadContext&, std::string& error) {
        std::array<float, 2> f{};
        // Reading into `f` first means a bad element leaves `out` as it was, and the same holds
        // for the other fixed-size types below.
        if (!field_detail::ReadFloats(v, f, error)) return false;
        out = {f[0], f[1]};
        return true;
    }
    static Json Write(const Vector2& v, FieldWriteContext&) { return Json::array({field_detail::Number(v.x), field_detail::Number(v.y)}); }
};

template <>
struct FieldCodec<Vector3> : PlainCopy<Vector3> {
    static bool Read(const Json& v, Vector3& out, FieldReadContext&, std::string& error) {
        std::array<float, 3> f{};
        if (!field_detail::ReadFloats(v, f, error)) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    static Json Write(const Vector3& v, FieldWriteContext&) {
        return Json::array({field_detail::Number(v.x), field_detail::Number(v.y), field_detail::Number(v.z)});
    }
};

template <>
struct FieldCodec<Vector4> : PlainCopy<Vector4> {
    static bool Read(const Json& v, Vector4& out, FieldReadContext&, std::string& error) {
        std::array<float, 4> f{};
        if (!field_detail::ReadFloats(v, f, error)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static Json Write(const Vector4& v, FieldWriteContext&) {
        return Json::array({field_detail::Number(v.x), field_detail::Number(v.y), field_detail::Number(v.z), field_detail::Number(v.w)});
    }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> : PlainCopy<Quaternion> {
    static bool Read(const Json& v, Quaternion& out, FieldReadContext&, std::string& error) {
        std::array<float, 3> f{};
        if (!field_detail::ReadFloats(v, f, error)) return false;
        // Different angles can describe the same rotation, so the angles written later need not be
        // the ones read here.
        out = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    static Json Write(const Quaternion& q, FieldWriteContext& ctx) { return FieldCodec<Vector3>::Write(q.eulerAngles(), ctx); }
};

/// Colours are [r, g, b] or [r, g, b, a] in 0–1, or "#RRGGBB[AA]".
template <>
struct FieldCodec<Color> : PlainCopy<Color> {
    static bool Read(const Json& v, Color& out, FieldReadContext&, std::string& error) {
        if (v.is_string()) {
            if (Color::FromHtml(v.get<std::string>(), out)) return true;
            error = "bad colour \"" + v.get<std::string>() + "\"";
            return false;
        }
        // Alpha is preset to 1 and three numbers are enough: [1, 0, 0] fills the first three
        // entries and gives opaque red (1, 0, 0, 1).
        std::array<float, 4> f{0, 0, 0, 1};
        if (!field_detail::ReadFloats(v, f, error, 3)) return false;
        out = Color(f[0], f[1], f[2], f[3]);
        return true;
    }
    static Json Write(const Color& c, FieldWriteContext&) {
        return Json::array({field_detail::Number(c.r), field_detail::Number(c.g), field_detail::Number(c.b), field_detail::Number(c.a)});
    }
};

/// Rects are [x, y, width, height].
template <>
struct FieldCodec<Rect> : PlainCopy<Rect> {
    static bool Read(const Json& v, Rect& out, FieldReadContext&, std::string& error) {
        std::array<float, 4> f{};
        if (!field_detail::ReadFloats(v, f, error)) return false;
        out = Rect{f[0], f[1], f[2], f[3]};
        return true;
    }
    static Json Write(const Rect& r, FieldWriteContext&) {
        return Json::array({field_detail::Number(r.x), field_detail::Number(r.y), field_detail::Number(r.width), field_detail::Number(r.height)});
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static bool Read(const Json& v, std::vector<V>& out, FieldReadContext& ctx, std::string& error) {
        if (!v.is_array()) return error = field_detail::Expected("a list", v), false;
        // Clearing first makes the list replace the old one, with fresh elements in place of
        // reused ones.
        out.clear();
        // The full size is set before any element is read because a reference element keeps the
        // address of its slot for the later lookup. Growing the vector item by item could move the
        // elements and leave those addresses dangling.
        out.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!FieldCodec<V>::Read(v[i], out[i], ctx, error)) {
                // Puts the position in front, counted from 0: a text as the third item of a number
                // list gives "[2]: expected a number, got string".
                error = "[" + std::to_string(i) + "]: " + error;
                return false;
            }
        return true;
    }
    static Json Write(const std::vector<V>& list, FieldWriteContext& ctx) {
        Json out = Json::array();
        for (const auto& item : list) out.push_back(FieldCodec<V>::Write(item, ctx));
        return out;
    }
    // Goes element by element instead of assigning the whole vector, so references inside the list
    // are remapped by their own codec.
    static void Copy(const std::vector<V>& from, std::vector<V>& to, FieldCopyContext& ctx) {
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) FieldCodec<V>::Copy(from[i], to[i], ctx);
    }
};

/// Flags: std::vector<bool> hands out proxies, not bool references.
template <>
struct FieldCodec<std::vector<bool>> : PlainCopy<std::vector<bool>> {
    static bool Read(const Json& v, std::vector<bool>& out, FieldReadContext&, std::string& error) {
        if (!v.is_array()) return error = field_detail::Expected("a list", v), false;
        // Sized up front, so each flag can then be assigned by index through its proxy.
        out.assign(v.size(), false);
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_boolean())
                return error = "[" + std::to_string(i) + "]: " + field_detail::Expected("true or false", v[i]), false;
            out[i] = v[i].get<bool>();
        }
        return true;
    }
    static Json Write(const std::vector<bool>& list, FieldWriteContext&) {
        Json out = Json::array();
        for (bool b : list) out.push_back(b);
        return out;
    }
};

/// The target of a reference: a game object itself, or a component on it.
template <class U>
U* ReferencedAs(Object* target) {
    if (!target) return nullptr;
    // A target that already is a U wins; only then is a step made between object and component.
    if (auto* direct = dynamic_cast<U*>(target)) return direct;
    // `if constexpr` keeps GetComponent<U> from being instantiated for a U that is not a
    // component, such as GameObject.
    if constexpr (std::is_base_of_v<Component, U>) {
        if (auto* go = dynamic_cast<GameObject*>(target)) return go->GetComponent<U>();
    }
    if constexpr (std::is_same_v<U, GameObject>) {
        // The opposite step: a field that wants a game object accepts a component and takes the
        // object it sits on.
        if (auto* c = dynamic_cast<Component*>(target)) return c->gameObject();
    }
    return nullptr;
}

/// References: a scene path "Rooms/Room1/Oven/Door", {"resource": "C/..."},
/// or null. They are resolved once every object of the file exists.
template <class U>
struct FieldCodec<Ref<U>> {
    // Only null is settled at once. For other values the shape is checked here, while a path that
    // leads nowhere shows up when the queued lookup runs, so true does not yet mean the reference
    // was found.
    static bool Read(const Json& v, Ref<U>& out, FieldReadContext& ctx, std::string& error) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        if (!v.is_string() && !(v.is_object() && v.contains("resource")))
            return error = field_detail::Expected("a path, {\"resource\": path} or null", v), false;
        // The lookup holds plain pointers to the slot and the JSON value and a reference to `ctx`;
        // all three must still exist, at the same address, when it runs. Until then the slot keeps
        // its previous value.
        Ref<U>* slot = &out;
        const Json* value = &v; // the document outlives the load
        ctx.Later([slot, value, &ctx](std::string& err) {
            Object* target = ctx.FindReferenced(*value, err);
            if (!target) return false;
            U* typed = ReferencedAs<U>(target);
            if (!typed) {
                // The target exists but has the wrong kind: a Ref<Light> given "Rooms/Room1",
                // where that object has no light, reports "Rooms/Room1" has no Light.
                err = "\"" + (value->is_string() ? value->get<std::string>() : (*value)["resource"].dump()) +
                      "\" has no " + ShortTypeName(typeid(U));
                return false;
            }
            *slot = typed;
            return true;
        });
        return true;
    }
    static Json Write(const Ref<U>& ref, FieldWriteContext& ctx) { return ref ? ctx.ReferenceTo(ref.get()) : Json(nullptr); }
    static void Copy(const Ref<U>& from, Ref<U>& to, FieldCopyContext& ctx) {
        // ReferencedAs turns what Remap returns back into a U and passes null through.
        to = from ? ReferencedAs<U>(ctx.Remap(from.get())) : nullptr;
    }
};

/// Plain records with their own field table, as JSON objects.
template <class R>
    requires(HasFields<R> && !std::is_base_of_v<Object, R>)
struct FieldCodec<R> {
    // Goes by the keys in the JSON, not by the field table, so a field the JSON leaves out keeps
    // its value in `out`. Fields read before a failing key stay changed.
    static bool Read(const Json& v, R& out, FieldReadContext& ctx, std::string& error) {
        if (!v.is_object()) return error = field_detail::Expected("an object", v), false;
        const FieldList& list = FieldsOf<R>();
        for (const auto& [key, value] : v.items()) {
            const FieldEntry* f = list.Find(key);
            // Read-only fields are refused with the same message as names that do not exist,
            // though Write does include them.
            if (!f || f->readOnly) return error = "unknown field \"" + key + "\"", false;
            if (!f->Read(&out, value, ctx, error)) {
                // Keys and indexes build up a path from the outside in: a text for `speed` in the
                // second record of a list `doors` ends as "doors: [1]: speed: expected a number,
                // got string".
                error = key + ": " + error;
                return false;
            }
        }
        return true;
    }
    static Json Write(const R& record, FieldWriteContext& ctx) {
        Json out = Json::object();
        for (const auto& f : FieldsOf<R>().fields) out[f->name] = f->Write(&record, ctx);
        return out;
    }
    // The assignment also carries over members without a field entry. It has to come first, since
    // afterwards it would put the original's references back over the remapped ones.
    static void Copy(const R& from, R& to, FieldCopyContext& ctx) {
        to = from; // then the declared fields again, so references are remapped
        for (const auto& f : FieldsOf<R>().fields) f->Copy(&from, &to, ctx);
    }
};

} // namespace engine
