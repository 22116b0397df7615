/*
 * Creates components, transforms and data records from a type name, using one table for each kind.
 * An entry pairs a maker function with the class it was registered for: creation looks up the name
 * and calls the maker, while the two queries compare the class. A name that isn't registered gives
 * null, which callers have to check.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace eng {

// A static inside the function is built on first use, so registering from another file's static
// initializer finds a ready table.
ComponentRegistry::Table<Component>& ComponentRegistry::Components() {
    static Table<Component> table;
    return table;
}

ComponentRegistry::Table<Transform>& ComponentRegistry::Transforms() {
    static Table<Transform> table;
    return table;
}

ComponentRegistry::Table<DataRecord>& ComponentRegistry::Records() {
    static Table<DataRecord> table;
    return table;
}

void ComponentRegistry::ReportClash(std::string_view name) {
    Log::Error("ComponentRegistry: '{}' is already registered for another class; the first one stays", name);
}

std::unique_ptr<Component> ComponentRegistry::CreateComponent(std::string_view typeName) {
    auto it = Components().find(typeName);
    return it == Components().end() ? nullptr : std::unique_ptr<Component>(it->second.make());
}

std::unique_ptr<Transform> ComponentRegistry::CreateTransform(std::string_view typeName) {
    auto it = Transforms().find(typeName);
    return it == Transforms().end() ? nullptr : std::unique_ptr<Transform>(it->second.make());
}

std::shared_ptr<DataRecord> ComponentRegistry::CreateRecord(std::string_view typeName) {
    auto it = Records().find(typeName);
    return it == Records().end() ? nullptr : std::shared_ptr<DataRecord>(it->second.make());
}

// The name alone isn't enough: a subclass that keeps its parent's TypeName would be found under
// that name and come back as the parent. Comparing typeid, which gives the object's real class,
// catches this. Transforms are tested first because they are components too but have a table of
// their own.
bool ComponentRegistry::CanRecreate(const Component& component) {
    const std::type_index type(typeid(component));
    if (dynamic_cast<const Transform*>(&component)) {
        auto it = Transforms().find(component.TypeName());
        return it != Transforms().end() && it->second.type == type;
    }
    auto it = Components().find(component.TypeName());
    return it != Components().end() && it->second.type == type;
}

// The table is ordered by name, not by class, so this looks through the entries one by one.
bool ComponentRegistry::IsRecordType(const std::type_info& type) {
    const std::type_index t(type);
    return std::any_of(Records().begin(), Records().end(), [&](const auto& e) { return e.second.type == t; });
}

}  // namespace eng
