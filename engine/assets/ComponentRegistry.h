#pragma once

#include "engine/assets/DataRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace eng {

// Type name -> factory, for the components, transform kinds and data records that content can
// name. Registration is explicit: each engine or game module has a RegisterXxxTypes() function
// that the app, the tools and the tests call. Registering the same type twice is harmless.
class ComponentRegistry {
public:
    template <class T>
    static void RegisterComponent() {
        static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>,
                      "components only; transform kinds go through RegisterTransform");
        Add(
            Components(), T::kTypeName, typeid(T), +[]() -> Component* { return new T(); });
    }
    template <class T>
    static void RegisterTransform() {
        static_assert(std::is_base_of_v<Transform, T>);
        Add(
            Transforms(), T::kTypeName, typeid(T), +[]() -> Transform* { return new T(); });
    }
    template <class T>
    static void RegisterRecord() {
        static_assert(std::is_base_of_v<DataRecord, T>);
        Add(
            Records(), T::kTypeName, typeid(T), +[]() -> DataRecord* { return new T(); });
    }

    // Empty for an unknown name.
    static std::unique_ptr<Component> CreateComponent(std::string_view typeName);
    static std::unique_ptr<Transform> CreateTransform(std::string_view typeName);
    static std::shared_ptr<DataRecord> CreateRecord(std::string_view typeName);

    static bool HasComponent(std::string_view typeName) { return Components().contains(typeName); }
    static bool HasTransform(std::string_view typeName) { return Transforms().contains(typeName); }
    static bool HasRecord(std::string_view typeName) { return Records().contains(typeName); }

    // True when exactly this C++ type is registered under its type name, so a copy can be made.
    static bool CanRecreate(const Component& component);
    // True for a registered record class.
    static bool IsRecordType(const std::type_info& type);

private:
    template <class Base>
    struct Entry {
        std::type_index type;
        Base* (*make)();
    };
    template <class Base>
    using Table = std::map<std::string, Entry<Base>, std::less<>>;

    static Table<Component>& Components();
    static Table<Transform>& Transforms();
    static Table<DataRecord>& Records();
    static void ReportClash(std::string_view name);

    template <class Base>
    static void Add(Table<Base>& table, std::string_view name, const std::type_info& type, Base* (*make)()) {
        auto it = table.find(name);
        if (it == table.end())
            table.emplace(std::string(name), Entry<Base>{std::type_index(type), make});
        else if (it->second.type != std::type_index(type))
            ReportClash(name);
    }
};

}  // namespace eng
