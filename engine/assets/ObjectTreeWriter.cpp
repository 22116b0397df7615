/*
 * Turns a live object tree into JSON in two passes. The first walks the subtree and gives each
 * object and component a local id, the second writes the nodes and looks those ids up, so a
 * reference can point forward to something not yet written. Both passes skip destroyed objects and
 * components, and they must skip the same ones, because the second expects an id for whatever it
 * writes. Targets outside the subtree and assets go into the caller's tables, and the JSON holds
 * their index there.
 */
#include "engine/assets/ObjectTreeWriter.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/assets/FieldDump.h"
#include "engine/assets/TypeLabel.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

#include <typeinfo>
#include <unordered_map>

namespace eng {

using nlohmann::ordered_json;

namespace {

struct Ids {
    std::unordered_map<const Object*, std::string> of;
};

// Numbers depth first, with one counter for objects and one for components across the whole tree.
// A root with two childless children gives o0, o1 and o2.
void AssignIds(GameObject* go, Ids& ids, std::size_t& objects, std::size_t& components) {
    ids.of[go] = fmt::format("o{}", objects++);
    for (const auto& c : go->components()) {
        // The transform is reached through its object's id.
        if (!c->IsDestroyed() && c.get() != go->transform()) ids.of[c.get()] = fmt::format("c{}", components++);
    }
    for (const auto& child : go->children()) {
        if (!child->IsDestroyed()) AssignIds(child.get(), ids, objects, components);
    }
}

class CopyWriter final : public FieldDump {
public:
    CopyWriter(const Ids& ids, CopyTables& tables) : FieldDump(true), ids_(ids), tables_(tables) {}

protected:
    ordered_json RefValue(RefSlot& slot) override {
        Object* target = slot.Target();
        if (!target) return nullptr;
        const Object* key = target;
        // A transform has no id of its own, so a reference to one is looked up by its object. A
        // component without an object keeps itself as the key.
        if (auto* c = dynamic_cast<Component*>(target); c && c->gameObject() && c == c->gameObject()->transform()) {
            key = c->gameObject();
        }
        if (auto it = ids_.of.find(key); it != ids_.of.end()) return {{"ref", it->second}};
        // The index is taken after the push: the third outside target is written as {"$outside":
        // 2}. A target referenced twice gets two entries.
        tables_.outside.push_back(target);
        return {{"$outside", tables_.outside.size() - 1}};
    }
    ordered_json AssetValue(AssetSlot& slot) override {
        std::shared_ptr<Asset> a = slot.Get();
        if (!a) return nullptr;
        tables_.assets.push_back(std::move(a));
        return {{"$asset", tables_.assets.size() - 1}};
    }

private:
    const Ids& ids_;
    CopyTables& tables_;
};

// A new writer serves each component, but the tables are shared, so indices keep counting up
// across the tree.
ordered_json WriteFields(Component& c, const Ids& ids, CopyTables& tables) {
    CopyWriter w(ids, tables);
    c.Fields(w);
    return w.Take();
}

// A failure is noted in ok and the walk goes on, so one call reports every class in the subtree
// that cannot be made again.
bool WriteNode(GameObject* go, const Ids& ids, CopyTables& tables, ContentErrors& errors, const std::string& file,
               ordered_json& out) {
    bool ok = true;
    out = ordered_json::object();
    out["name"] = go->name();
    out["active"] = go->activeSelf();
    out["layer"] = go->layer();
    out["tag"] = go->tag();
    out["id"] = ids.of.at(go);

    Transform* t = go->transform();
    if (!ComponentRegistry::CanRecreate(*t)) {
        errors.Add(file, "",
                   fmt::format("'{}' has a transform of class {} that is not registered as '{}'", go->name(),
                               TypeLabel(typeid(*t)), t->TypeName()));
        ok = false;
    }
    ordered_json transform = {{"type", std::string(t->TypeName())}};
    // Merged after "type", which therefore stays the first key.
    transform.update(WriteFields(*t, ids, tables));
    const Quaternion q = t->localRotation();
    transform["$rotation"] = ordered_json::array({q.x, q.y, q.z, q.w});
    out["transform"] = std::move(transform);

    ordered_json components = ordered_json::array();
    for (const auto& owned : go->components()) {
        Component* c = owned.get();
        // The transform was written above under its own key, so it is left out of the component
        // list.
        if (c->IsDestroyed() || c == t) continue;
        if (!ComponentRegistry::CanRecreate(*c)) {
            errors.Add(file, "",
                       fmt::format("'{}' has a component of class {} that is not registered as '{}'", go->name(),
                                   TypeLabel(typeid(*c)), c->TypeName()));
            ok = false;
            continue;
        }
        ordered_json entry = {{"type", std::string(c->TypeName())}, {"id", ids.of.at(c)}};
        // Written just for disabled behaviours; a missing "enabled" stands for an enabled one.
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) entry["enabled"] = false;
        entry.update(WriteFields(*c, ids, tables));
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);

    ordered_json children = ordered_json::array();
    for (const auto& child : go->children()) {
        if (child->IsDestroyed()) continue;
        ordered_json node;
        // The call stands left of && so that a child is still written, and its errors logged,
        // after an earlier sibling failed.
        ok = WriteNode(child.get(), ids, tables, errors, file, node) && ok;
        children.push_back(std::move(node));
    }
    out["children"] = std::move(children);
    return ok;
}

}  // namespace

std::optional<ordered_json> ObjectTreeWriter::Write(GameObject* root, CopyTables& tables, ContentErrors& errors,
                                                    const std::string& file) {
    Ids ids;
    std::size_t objects = 0, components = 0;
    AssignIds(root, ids, objects, components);
    ordered_json out;
    // A failed tree is dropped whole, though the tables keep the entries gathered on the way.
    if (!WriteNode(root, ids, tables, errors, file, out)) return std::nullopt;
    return out;
}

}  // namespace eng
