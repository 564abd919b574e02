#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Object;
using Json = nlohmann::json;

/// What a field reader needs from the loader: finding referenced objects and
/// setting references once every object of the file exists.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    /// A scene path names a game object; {"resource": "path"} names a resource.
    /// Null with `error` set when nothing matches.
    virtual Object* FindReferenced(const Json& value, std::string& error) = 0;
    /// Runs `resolve` after all objects exist, while the document being read
    /// still lives; a false return is a load error.
    virtual void Later(std::function<bool(std::string& error)> resolve) = 0;
};

/// What the dump needs to write references.
class FieldWriteContext {
public:
    virtual ~FieldWriteContext() = default;
    /// Scene path of a game object or component, resource path, or null.
    virtual Json ReferenceTo(const Object* object) = 0;
};

/// Maps objects of a copied hierarchy to their copies; others map to themselves.
class FieldCopyContext {
public:
    virtual ~FieldCopyContext() = default;
    virtual Object* Remap(Object* original) = 0;
};

/// One declared field, working on a pointer to the declaring object.
class FieldEntry {
public:
    FieldEntry(std::string fieldName, bool isReadOnly) : name(std::move(fieldName)), readOnly(isReadOnly) {}
    virtual ~FieldEntry() = default;
    virtual bool Read(void* object, const Json& value, FieldReadContext& ctx, std::string& error) const = 0;
    virtual Json Write(const void* object, FieldWriteContext& ctx) const = 0;
    virtual void Copy(const void* from, void* to, FieldCopyContext& ctx) const = 0;

    const std::string name;
    const bool readOnly; ///< state the dump shows and data cannot set
};

struct MethodEntry {
    std::string name;
    std::function<void(void*)> call;
};

/// A check of loaded data that field types alone cannot express (an index
/// that must fit a list, a pool that must not be empty). The answer is empty
/// when the data is sound, else the reason.
struct CheckEntry {
    std::string field; ///< the field the reason is about
    std::function<std::string(const void*)> check;
};

/// The declared fields and invokable methods of one type.
class FieldList {
public:
    const FieldEntry* Find(std::string_view name) const {
        for (const auto& f : fields)
            if (f->name == name) return f.get();
        return nullptr;
    }
    const MethodEntry* FindMethod(std::string_view name) const {
        for (const auto& m : methods)
            if (m.name == name) return &m;
        return nullptr;
    }
    std::vector<std::shared_ptr<const FieldEntry>> fields;
    std::vector<MethodEntry> methods;
    std::vector<CheckEntry> checks;
};

template <class V, class Enable = void>
struct FieldCodec; // defined in FieldCodec.h for every supported value type

template <class T>
const FieldList& FieldsOf();

/// Filled by a type's static `Fields(FieldTable<T>&)`: the one place that
/// names its data-set fields.
template <class T>
class FieldTable {
public:
    explicit FieldTable(FieldList& target) : list(target) {}

    /// A field that scene files set and the dump shows.
    template <class M>
    void Field(std::string name, M T::*member) { Add<M>(std::move(name), member, false); }
    /// Private state the dump shows; data cannot set it.
    template <class M>
    void State(std::string name, M T::*member) { Add<M>(std::move(name), member, true); }
    /// A method that Invoke can call by name.
    void Method(std::string name, void (T::*method)()) {
        list.methods.push_back({std::move(name), [method](void* o) { (static_cast<T*>(o)->*method)(); }});
    }
    /// A check the scene loader runs once every field and reference of the
    /// file is set, before any component wakes; a non-empty answer fails the
    /// load with the file, object, component and `field` named.
    void Check(std::string field, std::string (T::*check)() const) {
        list.checks.push_back({std::move(field), [check](const void* o) { return (static_cast<const T*>(o)->*check)(); }});
    }
    /// Takes in a base class's fields, methods and checks.
    template <class B>
        requires std::is_base_of_v<B, T>
    void Inherit() {
        const FieldList& base = FieldsOf<B>();
        for (const auto& f : base.fields) list.fields.push_back(std::make_shared<Adjusted<B>>(f));
        for (const auto& m : base.methods) {
            auto call = m.call;
            list.methods.push_back({m.name, [call](void* o) { call(static_cast<B*>(static_cast<T*>(o))); }});
        }
        for (const auto& c : base.checks) {
            auto check = c.check;
            list.checks.push_back(
                {c.field, [check](const void* o) { return check(static_cast<const B*>(static_cast<const T*>(o))); }});
        }
    }

private:
    template <class M>
    class Member final : public FieldEntry {
    public:
        Member(std::string n, M T::*m, bool ro) : FieldEntry(std::move(n), ro), member(m) {}
        bool Read(void* o, const Json& v, FieldReadContext& ctx, std::string& error) const override {
            return FieldCodec<M>::Read(v, static_cast<T*>(o)->*member, ctx, error);
        }
        Json Write(const void* o, FieldWriteContext& ctx) const override {
            return FieldCodec<M>::Write(static_cast<const T*>(o)->*member, ctx);
        }
        void Copy(const void* from, void* to, FieldCopyContext& ctx) const override {
            FieldCodec<M>::Copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, ctx);
        }
        M T::*member;
    };
    template <class B>
    class Adjusted final : public FieldEntry {
    public:
        explicit Adjusted(std::shared_ptr<const FieldEntry> e) : FieldEntry(e->name, e->readOnly), inner(std::move(e)) {}
        static void* Up(void* o) { return static_cast<B*>(static_cast<T*>(o)); }
        static const void* Up(const void* o) { return static_cast<const B*>(static_cast<const T*>(o)); }
        bool Read(void* o, const Json& v, FieldReadContext& ctx, std::string& error) const override {
            return inner->Read(Up(o), v, ctx, error);
        }
        Json Write(const void* o, FieldWriteContext& ctx) const override { return inner->Write(Up(o), ctx); }
        void Copy(const void* from, void* to, FieldCopyContext& ctx) const override { inner->Copy(Up(from), Up(to), ctx); }
        std::shared_ptr<const FieldEntry> inner;
    };

    template <class M>
    void Add(std::string name, M T::*member, bool readOnly) {
        list.fields.push_back(std::make_shared<Member<M>>(std::move(name), member, readOnly));
    }

    FieldList& list;
};

template <class T>
concept HasFields = requires(FieldTable<T>& t) { T::Fields(t); };

/// The field list of T, built once from T::Fields (empty when T declares none).
template <class T>
const FieldList& FieldsOf() {
    static const FieldList list = [] {
        FieldList l;
        if constexpr (HasFields<T>) {
            FieldTable<T> table(l);
            T::Fields(table);
        }
        return l;
    }();
    return list;
}

} // namespace engine
