#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Object.h"

namespace engine {

/// A data asset: an object of plain fields loaded from data/resources by path.
class DataAsset : public Object {
public:
    /// The path it was loaded from ("C/Character/CharacterClothData").
    const std::string& resourcePath() const { return path; }
    void SetResourcePath(std::string value) { path = std::move(value); }

private:
    std::string path;
};

/// What Resources knows about a data-asset class.
struct AssetType {
    std::string name;
    DataAsset* (*create)() = nullptr;
    const FieldList* (*fields)() = nullptr;
    void* (*self)(DataAsset*) = nullptr;
};

class AssetRegistry {
public:
    template <class T>
    static void Register(std::string name) {
        static AssetType type;
        type.name = std::move(name);
        type.create = []() -> DataAsset* { return new T(); };
        type.fields = [] { return &FieldsOf<T>(); };
        type.self = [](DataAsset* a) -> void* { return static_cast<T*>(a); };
        Add(&type);
    }
    static const AssetType* Find(std::string_view name);

private:
    static void Add(const AssetType* type);
};

} // namespace engine
