/*
 * Turns parsed JSON into live game objects in two passes. The first creates objects, components
 * and plain field values, and queues each component reference in pending_ with the id scope it was
 * written in. The second, started by Finish(), walks the components again and fills those
 * references, so an id may be used before the object that carries it. Roots stay inactive until
 * everything has succeeded; a single entry in errors_ makes Finish() destroy them all. Scopes and
 * pending references are not reset between builds, so use one builder for one BuildTree() or
 * BuildScene() call.
 */
#include "engine/assets/ObjectTreeBuilder.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldPath.h"
#include "engine/assets/JsonPointer.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeLabel.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <exception>

namespace eng {

using nlohmann::ordered_json;

namespace {

// These lists are what CheckKeys() accepts for each kind of node. A new key has to be added here
// as well as to the code that reads it, or content using it is rejected as an unknown field.
constexpr std::string_view kObjectKeys[] = {"name", "active",    "layer",      "tag",
                                            "id",   "transform", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"prefab", "id",        "name",       "active",   "layer",
                                              "tag",    "transform", "components", "children", "overrides"};
// An override adjusts an object that already exists, so "id", "children" and "prefab" are not
// accepted here.
constexpr std::string_view kOverrideKeys[] = {"name", "active", "layer", "tag", "transform", "components"};
constexpr std::string_view kSceneKeys[] = {"objects"};

// "ItemWearable" is the first component of that type, "ItemWearable[1]" the second.
Component* FindComponent(GameObject* go, std::string_view selector) {
    // With no index in the selector nth stays 0, which picks the first match.
    std::size_t nth = 0;
    std::string_view type = selector;
    // back() is reached only after '[' was found, so the selector cannot be empty there.
    if (const auto open = selector.find('['); open != std::string_view::npos && selector.back() == ']') {
        const std::string_view digits = selector.substr(open + 1, selector.size() - open - 2);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), nth);
        // from_chars stops at the first character that is not a digit, so "[1x]" fails the end
        // check, while "[]" and an index too large for size_t set ec.
        if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return nullptr;
        type = selector.substr(0, open);
    }
    for (const auto& c : go->components()) {
        // Destroyed components are not counted, so the index refers to live ones. The type name
        // has to match exactly.
        if (c->IsDestroyed() || c->TypeName() != type) continue;
        // For "ItemWearable[1]" nth is 1 at the first match and drops to 0, so the second match is
        // returned.
        if (nth-- == 0) return c.get();
    }
    return nullptr;
}

}  // namespace

// Walks a component's fields once the tree is complete and fills in the references read earlier.
class ObjectTreeBuilder::Resolver final : public FieldVisitor {
public:
    // The map points into refs, so that vector has to outlive the resolver and must not grow while
    // it is in use. That holds because requests are queued in the first pass and resolvers exist
    // in the second.
    Resolver(ObjectTreeBuilder& builder, const std::vector<PendingRef>& refs) : builder_(builder) {
        for (const PendingRef& r : refs) byPath_[r.fieldPath] = &r;
    }

    void VisitBool(const char*, bool&) override {}
    void VisitInt(const char*, int&) override {}
    void VisitInt64(const char*, std::int64_t&) override {}
    void VisitFloat(const char*, float&) override {}
    void VisitDouble(const char*, double&) override {}
    void VisitString(const char*, std::string&) override {}
    void VisitVec2(const char*, Vector2&) override {}
    void VisitVec3(const char*, Vector3&) override {}
    void VisitVec4(const char*, Vector4&) override {}
    void VisitQuat(const char*, Quaternion&) override {}
    void VisitColor(const char*, Color&) override {}
    void VisitEnum(const char*, int&, std::span<const std::string_view>) override {}
    void VisitAsset(const char*, AssetSlot&) override {}

    void VisitRef(const char* n, RefSlot& slot) override {
        // A reference field with no request was not written in the content and keeps the value it
        // has.
        auto it = byPath_.find(Path(n));
        if (it != byPath_.end()) builder_.Apply(*it->second, slot);
    }
    void VisitArray(const char* n, ArraySlot& slot) override {
        const std::string path = Path(n);
        // Skips arrays that hold no pending reference, however deep. For "_items" the search text
        // is "_items[", which a sibling field such as "_itemsOld" cannot match.
        if (!AnyUnder(path + "[")) return;
        // The loop covers the elements the array has now, so a request left over for an index
        // beyond the end is not applied.
        const std::size_t size = slot.Size();
        for (std::size_t i = 0; i < size; ++i) {
            // path was computed before prefix_ is moved away, and the old prefix is put back after
            // each element so that the following fields get correct paths.
            std::string saved = std::move(prefix_);
            prefix_ = FieldPath::Element(path, i);
            slot.VisitElement(*this, i);
            prefix_ = std::move(saved);
        }
    }
    void VisitStruct(const char* n, StructSlot& slot) override {
        const std::string path = Path(n);
        if (!AnyUnder(path + ".")) return;
        std::string saved = std::move(prefix_);
        prefix_ = path;
        slot.VisitFields(*this);
        prefix_ = std::move(saved);
    }

private:
    // A null name adds nothing to the path: an array element visited without a name is found under
    // the "_items[2]" that VisitArray() put in prefix_.
    std::string Path(const char* n) const { return n ? FieldPath::Member(prefix_, n) : prefix_; }
    bool AnyUnder(const std::string& start) const {
        // Keys are sorted, so if some key begins with start, the first key not less than start
        // does too. One lookup is therefore enough.
        auto it = byPath_.lower_bound(start);
        return it != byPath_.end() && it->first.starts_with(start);
    }
    ObjectTreeBuilder& builder_;
    std::map<std::string, const PendingRef*, std::less<>> byPath_;
    std::string prefix_;
};

ObjectTreeBuilder::ObjectTreeBuilder(std::string file, Options options)
    : file_(std::move(file)), options_(std::move(options)) {
    // Counting the source as already being expanded lets BuildInstance() catch an instance of that
    // prefab inside its own content.
    if (options_.source) expanding_.push_back(options_.source);
}

ObjectTreeBuilder::~ObjectTreeBuilder() = default;

// File, Target and PendingRef keep this pointer until the references are resolved, so scopes_ must
// not move its elements when it grows.
ObjectTreeBuilder::Scope* ObjectTreeBuilder::NewScope() { return &scopes_.emplace_back(); }

// Builds one tree from a single root node. Null comes back when there were errors, and also after
// a successful build with wake off, because Finish() has then destroyed the tree and root would
// dangle.
GameObject* ObjectTreeBuilder::BuildTree(const ordered_json& node, const std::string& defaultName) {
    const File file{file_, NewScope()};
    GameObject* root = nullptr;
    if (options_.parent && !IsAlive(options_.parent)) {
        // Recorded instead of returning early, so Finish() logs it like any other error.
        errors_.Add(file_, "", "the parent to build under is destroyed");
    } else {
        // An exception is turned into an error so that Finish() still runs and destroys the roots
        // made so far.
        try {
            root =
                BuildNode(node, "", file, options_.parent ? options_.parent->gameObject() : nullptr, true, defaultName);
        } catch (const std::exception& e) {
            errors_.Add(file_, "", fmt::format("building failed: {}", e.what()));
        }
    }
    if (!Finish()) return nullptr;
    return options_.wake ? root : nullptr;
}

// Builds each entry of "objects" as a root of its own. They share one id scope, so a component
// under one root can refer to an id under another.
bool ObjectTreeBuilder::BuildScene(const ordered_json& doc, std::vector<GameObject*>* roots) {
    const File file{file_, NewScope()};
    try {
        if (!doc.is_object()) {
            Error(file, "", "a scene is an object: {\"objects\": [...]}");
        } else {
            CheckKeys(doc, "", file, kSceneKeys);
            auto objects = doc.find("objects");
            if (objects == doc.end()) {
                Error(file, "", "a scene needs \"objects\": [...]");
            } else if (!objects->is_array()) {
                Error(file, "/objects", fmt::format("expected an array, got {}", objects->type_name()));
            } else {
                GameObject* parent = options_.parent ? options_.parent->gameObject() : nullptr;
                for (std::size_t i = 0; i < objects->size(); ++i) {
                    BuildNode((*objects)[i], JsonPointer::Index("/objects", i), file, parent, true, "GameObject");
                }
            }
        }
    } catch (const std::exception& e) {
        errors_.Add(file_, "", fmt::format("building failed: {}", e.what()));
    }
    std::vector<GameObject*> built;
    for (const Root& r : roots_) built.push_back(r.object);
    const bool ok = Finish();
    // The caller's vector is left alone on failure or with wake off, since built then points at
    // destroyed objects. In the second case the result is still true.
    if (ok && roots && options_.wake) *roots = std::move(built);
    return ok;
}

// Reports each unknown key and lets the build go on, so one run can list several mistakes. The
// node must be an object, because key() throws on the iterators of other JSON values.
void ObjectTreeBuilder::CheckKeys(const ordered_json& node, const std::string& pointer, const File& file,
                                  std::span<const std::string_view> allowed) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            Error(file, JsonPointer::Key(pointer, it.key()), "unknown field");
        }
    }
}

// Creates one object and, recursively, its children. A null result means an error was already
// reported; most other mistakes are reported while building continues with a default, so later
// ones are found too.
GameObject* ObjectTreeBuilder::BuildNode(const ordered_json& node, const std::string& pointer, const File& file,
                                         GameObject* parent, bool top, const std::string& defaultName) {
    if (!node.is_object()) {
        Error(file, pointer, fmt::format("expected an object, got {}", node.type_name()));
        return nullptr;
    }
    // The "prefab" key alone decides that a node is an instance, which has its own list of allowed
    // keys.
    if (node.contains("prefab")) return BuildInstance(node, pointer, file, parent, top);
    CheckKeys(node, pointer, file, kObjectKeys);

    std::string name = defaultName;
    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string())
            name = it->get<std::string>();
        else
            Error(file, pointer + "/name", fmt::format("expected a string, got {}", it->type_name()));
    }
    if (top) name += options_.rootSuffix;

    // The transform kind has to be settled first because CreateWith() takes the transform as the
    // object is made. Its other fields are read further down by ReadTransform().
    std::unique_ptr<Transform> transform;
    const auto t = node.find("transform");
    // A "transform" that is not an object is passed over here; ReadTransform() reports it.
    if (t != node.end() && t->is_object()) {
        if (auto type = t->find("type"); type != t->end()) {
            if (!type->is_string()) {
                Error(file, pointer + "/transform/type", fmt::format("expected a string, got {}", type->type_name()));
            } else if (!(transform = ComponentRegistry::CreateTransform(type->get<std::string>()))) {
                Error(file, pointer + "/transform/type",
                      fmt::format("unknown transform type '{}'", type->get<std::string>()));
            }
        }
    }
    // Also used after a type error, so the rest of the node can still be checked.
    if (!transform) transform = std::make_unique<Transform>();

    GameObject* go =
        GameObject::CreateWith(std::move(name), parent ? parent->transform() : nullptr, std::move(transform));
    // The root is switched off before any component is added, which holds callbacks back until
    // Finish(). The true recorded here is the state it gets then, unless "active" says otherwise.
    if (top) {
        go->SetActive(false);
        roots_.push_back({go, true});
    }
    // No renaming here: the name, with any root suffix, was already given to CreateWith().
    ReadObjectKeys(node, pointer, file, go, false);
    if (auto id = node.find("id"); id != node.end()) RegisterId(*id, pointer + "/id", file, {go});
    if (t != node.end()) ReadTransform(*t, pointer + "/transform", file, go);
    if (auto c = node.find("components"); c != node.end()) BuildComponents(*c, pointer + "/components", file, go);
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) {
            Error(file, pointer + "/children", fmt::format("expected an array, got {}", children->type_name()));
        } else {
            for (std::size_t i = 0; i < children->size(); ++i) {
                BuildNode((*children)[i], JsonPointer::Index(pointer + "/children", i), file, go, false, "GameObject");
            }
        }
    }
    return go;
}

// Builds the prefab's own content first and then lays the instance's keys over it, so a value
// written on the instance replaces the prefab's. Ids inside the prefab go to a new scope, which
// lets the same prefab be placed several times without duplicate ids.
GameObject* ObjectTreeBuilder::BuildInstance(const ordered_json& node, const std::string& pointer, const File& file,
                                             GameObject* parent, bool top) {
    CheckKeys(node, pointer, file, kInstanceKeys);
    // The const operator[] requires the key to be present, which BuildNode() has checked before
    // coming here.
    const ordered_json& p = node["prefab"];
    if (!p.is_string()) {
        Error(file, pointer + "/prefab", fmt::format("expected a prefab path, got {}", p.type_name()));
        return nullptr;
    }
    const std::string path = p.get<std::string>();
    std::shared_ptr<Prefab> prefab = Resources::Load<Prefab>(path);
    if (!prefab) {
        Error(file, pointer + "/prefab",
              Resources::Exists(path) ? fmt::format("prefab '{}' could not be loaded", path)
                                      : fmt::format("missing prefab '{}'", path));
        return nullptr;
    }
    // Not ready: its own load is still checking it, so it is being built further out.
    if (!prefab->ready() || std::find(expanding_.begin(), expanding_.end(), prefab.get()) != expanding_.end()) {
        Error(file, pointer + "/prefab", fmt::format("prefab '{}' contains itself", path));
        return nullptr;
    }
    nested_.push_back(prefab);

    const File inner{prefab->file(), NewScope()};
    // The prefab is on this stack only while its own content is built. Two instances side by side
    // are therefore fine, but if A holds B and B holds A, the inner A is still found on the stack
    // and reported.
    expanding_.push_back(prefab.get());
    // Pointers restart at "" because errors in here belong to the prefab's file. Passing top on
    // makes the prefab's root the recorded root when the instance is one.
    GameObject* root = BuildNode(prefab->root(), "", inner, parent, top, prefab->defaultName());
    expanding_.pop_back();
    if (!root) return nullptr;

    // The id is registered in the surrounding scope but carries the prefab's scope, which is what
    // lets "casual/skirt" continue from the instance "casual" to the id "skirt" inside it.
    if (auto id = node.find("id"); id != node.end())
        RegisterId(*id, pointer + "/id", file, {root, nullptr, inner.scope});
    ReadObjectKeys(node, pointer, file, root, true);
    if (auto t = node.find("transform"); t != node.end()) ReadTransform(*t, pointer + "/transform", file, root);
    // These are added to the components the prefab already gave the object; changing an existing
    // one is done through "overrides".
    if (auto c = node.find("components"); c != node.end()) BuildComponents(*c, pointer + "/components", file, root);
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) {
            Error(file, pointer + "/children", fmt::format("expected an array, got {}", children->type_name()));
        } else {
            for (std::size_t i = 0; i < children->size(); ++i) {
                BuildNode((*children)[i], JsonPointer::Index(pointer + "/children", i), file, root, false,
                          "GameObject");
            }
        }
    }
    // Applied last, when the children added by this instance are already attached to the root.
    if (auto o = node.find("overrides"); o != node.end())
        ApplyOverrides(*o, pointer + "/overrides", file, root, *prefab);
    return root;
}

// Serves plain objects, instances and override bodies alike. A missing key leaves the current
// value, which is how an instance keeps what its prefab set.
void ObjectTreeBuilder::ReadObjectKeys(const ordered_json& node, const std::string& pointer, const File& file,
                                       GameObject* go, bool rename) {
    // A rename replaces the whole name, so a root needs its suffix appended again.
    const bool isRoot = std::any_of(roots_.begin(), roots_.end(), [&](const Root& r) { return r.object == go; });
    if (auto it = node.find("name"); rename && it != node.end()) {
        if (it->is_string())
            go->SetName(it->get<std::string>() + (isRoot ? options_.rootSuffix : std::string()));
        else
            Error(file, pointer + "/name", fmt::format("expected a string, got {}", it->type_name()));
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean())
            SetActiveAuthored(go, it->get<bool>());
        else
            Error(file, pointer + "/active", fmt::format("expected true or false, got {}", it->type_name()));
    }
    if (auto it = node.find("layer"); it != node.end()) {
        // The range is tested on 64 bits before narrowing to int; otherwise 4294967296 could pass
        // as layer 0. A value such as 3.0 is refused because it is not stored as an integer.
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= 31) {
            go->SetLayer(it->get<int>());
        } else {
            Error(file, pointer + "/layer", fmt::format("a layer is an integer from 0 to 31, got {}", it->dump()));
        }
    }
    if (auto it = node.find("tag"); it != node.end()) {
        if (it->is_string())
            go->SetTag(it->get<std::string>());
        else
            Error(file, pointer + "/tag", fmt::format("expected a string, got {}", it->type_name()));
    }
}

// For a root the wanted state is only noted in roots_, since switching it on now would wake a
// half-built tree. Finish() applies it, and the last value written wins.
void ObjectTreeBuilder::SetActiveAuthored(GameObject* go, bool active) {
    for (Root& r : roots_) {
        if (r.object == go) {
            r.active = active;
            return;
        }
    }
    go->SetActive(active);  // under an inactive root: no callbacks yet
}

void ObjectTreeBuilder::RegisterId(const ordered_json& id, const std::string& pointer, const File& file,
                                   Target target) {
    // The slash is reserved because Lookup() splits paths like "casual/skirt" at it.
    if (!id.is_string() || id.get<std::string>().empty() || id.get<std::string>().find('/') != std::string::npos) {
        Error(file, pointer, fmt::format("an id is a non-empty string without '/', got {}", id.dump()));
        return;
    }
    const std::string key = id.get<std::string>();
    // emplace() keeps the first target when the id is taken, so a duplicate does not redirect
    // references.
    if (!file.scope->ids.emplace(key, target).second) Error(file, pointer, fmt::format("duplicate id '{}'", key));
}

// Reads fields into the transform the object already has; the kind cannot be changed any more at
// this point.
void ObjectTreeBuilder::ReadTransform(const ordered_json& t, const std::string& pointer, const File& file,
                                      GameObject* go) {
    if (!t.is_object()) {
        Error(file, pointer, fmt::format("expected an object, got {}", t.type_name()));
        return;
    }
    Transform* transform = go->transform();
    if (auto type = t.find("type"); type != t.end() && type->is_string()) {
        const std::string name = type->get<std::string>();
        // For a plain node BuildNode() has just created the kind named here, so a mismatch points
        // to an instance or an override asking for another one.
        if (name != transform->TypeName() && ComponentRegistry::HasTransform(name)) {
            Error(file, pointer + "/type",
                  fmt::format("'{}' has a {}; an instance cannot change its transform type", go->name(),
                              transform->TypeName()));
        }
    }
    // No reference sink is set, so a reference written in a transform is reported as an error.
    JsonFieldReader reader(file.name, errors_);
    auto fields = [transform](FieldVisitor& v) { transform->Fields(v); };
    if (!options_.copy) {
        reader.Read(fields, t, pointer, {"type"});
        return;
    }
    // "$rotation" is accepted only when building from a copy; in ordinary content it is an unknown
    // field.
    reader.Read(fields, t, pointer, {"type", "$rotation"});
    auto q = t.find("$rotation");
    if (q != t.end() && q->is_array() && q->size() == 4 &&
        std::all_of(q->begin(), q->end(), [](const ordered_json& e) { return e.is_number(); })) {
        // Set after the fields are read, so it replaces a rotation read from them. The fourth
        // array element goes first: [a, b, c, d] becomes Quaternion(d, a, b, c).
        transform->SetLocalRotation(
            Quaternion((*q)[3].get<float>(), (*q)[0].get<float>(), (*q)[1].get<float>(), (*q)[2].get<float>()));
    }
}

void ObjectTreeBuilder::BuildComponents(const ordered_json& list, const std::string& pointer, const File& file,
                                        GameObject* go) {
    if (!list.is_array()) {
        Error(file, pointer, fmt::format("expected an array of components, got {}", list.type_name()));
        return;
    }
    // A faulty entry is reported and skipped, so the remaining components are still built and
    // checked.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ordered_json& entry = list[i];
        const std::string p = JsonPointer::Index(pointer, i);
        if (!entry.is_object()) {
            Error(file, p, fmt::format("expected a component object, got {}", entry.type_name()));
            continue;
        }
        auto type = entry.find("type");
        if (type == entry.end()) {
            Error(file, p, "a component needs a \"type\"");
            continue;
        }
        if (!type->is_string()) {
            Error(file, p + "/type", fmt::format("expected a string, got {}", type->type_name()));
            continue;
        }
        const std::string typeName = type->get<std::string>();
        std::unique_ptr<Component> made = ComponentRegistry::CreateComponent(typeName);
        if (!made) {
            // The name exists but belongs to a transform, so the message shows where to write it
            // instead of calling it unknown.
            if (ComponentRegistry::HasTransform(typeName)) {
                Error(file, p + "/type",
                      fmt::format("'{}' is a transform kind: write \"transform\": {{\"type\": \"{}\"}}", typeName,
                                  typeName));
            } else {
                Error(file, p + "/type", fmt::format("unknown component type '{}'", typeName));
            }
            continue;
        }
        Component* c = go->AddComponent(std::move(made));
        if (!c) continue;
        // The target holds both object and component, so a reference to this id is tried with the
        // component first and then with its object.
        if (auto id = entry.find("id"); id != entry.end()) RegisterId(*id, p + "/id", file, {go, c});
        ReadComponent(c, entry, p, file, false);
    }
}

// Reads one component's fields, for a new component as well as for an override. Plain values are
// stored at once, while references go through the sink to AddPending() and wait for Finish().
void ObjectTreeBuilder::ReadComponent(Component* c, const ordered_json& object, const std::string& pointer,
                                      const File& file, bool isOverride) {
    if (!object.is_object()) {
        Error(file, pointer, fmt::format("expected an object, got {}", object.type_name()));
        return;
    }
    // "enabled" is handled here and reserved below, so the reader does not report it as unknown.
    if (auto enabled = object.find("enabled"); enabled != object.end()) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b)
            Error(file, pointer + "/enabled",
                  fmt::format("{} cannot be disabled (it is not a behaviour)", c->TypeName()));
        else if (!enabled->is_boolean())
            Error(file, pointer + "/enabled", fmt::format("expected true or false, got {}", enabled->type_name()));
        else
            b->SetEnabled(enabled->get<bool>());
    }
    JsonFieldReader reader(file.name, errors_);
    reader.SetCopyTables(options_.copy);
    // Capturing file by reference is fine because the reader, and the sink in it, end with this
    // call; AddPending() copies the scope pointer and file name it needs.
    reader.SetRefSink([this, c, &file](const std::string& fieldPath, RefRequest request) {
        AddPending(c, fieldPath, std::move(request), file);
    });
    auto fields = [c](FieldVisitor& v) { c->Fields(v); };
    // An override picks its component by key, so "type" and "id" are not reserved there and count
    // as unknown unless the component has such fields.
    if (isOverride)
        reader.Read(fields, object, pointer, {"enabled"});
    else
        reader.Read(fields, object, pointer, {"type", "id", "enabled"});
}

void ObjectTreeBuilder::ApplyOverrides(const ordered_json& overrides, const std::string& pointer, const File& file,
                                       GameObject* root, const Prefab& prefab) {
    if (!overrides.is_object()) {
        Error(file, pointer, fmt::format("expected an object of \"path\": {{...}}, got {}", overrides.type_name()));
        return;
    }
    // ordered_json keeps insertion order, so entries are applied as written in the file.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& key = it.key();
        const std::string p = JsonPointer::Key(pointer, key);
        GameObject* target = nullptr;
        // "." stands for the instance's root; other keys are looked up as paths below it.
        if (key == ".")
            target = root;
        else if (Transform* t = root->transform()->Find(key))
            target = t->gameObject();
        if (!target) {
            Error(file, p, fmt::format("no object '{}' in prefab '{}'", key, prefab.path()));
            continue;
        }
        const ordered_json& body = it.value();
        if (!body.is_object()) {
            Error(file, p, fmt::format("expected an object, got {}", body.type_name()));
            continue;
        }
        CheckKeys(body, p, file, kOverrideKeys);
        ReadObjectKeys(body, p, file, target, true);
        if (auto t = body.find("transform"); t != body.end()) ReadTransform(*t, p + "/transform", file, target);
        auto comps = body.find("components");
        if (comps == body.end()) continue;
        if (!comps->is_object()) {
            Error(file, p + "/components",
                  fmt::format("expected an object of \"Type\": {{fields}}, got {}", comps->type_name()));
            continue;
        }
        // Unlike the array used elsewhere, "components" is an object here. Its keys are selectors,
        // so "ItemWearable[1]" changes the second component of that type.
        for (auto c = comps->begin(); c != comps->end(); ++c) {
            const std::string cp = JsonPointer::Key(p + "/components", c.key());
            Component* component = FindComponent(target, c.key());
            if (!component) {
                Error(file, cp, fmt::format("'{}' has no component '{}'", target->name(), c.key()));
                continue;
            }
            ReadComponent(component, c.value(), cp, file, true);
        }
    }
}

// Queues a reference, with at most one request per field of a component. pendingOrder_ remembers
// the order in which components first appeared, so resolving and its error messages follow the
// build order.
void ObjectTreeBuilder::AddPending(Component* owner, const std::string& fieldPath, RefRequest request,
                                   const File& file) {
    auto [it, inserted] = pending_.try_emplace(owner);
    if (inserted) pendingOrder_.push_back(owner);
    PendingRef ref{fieldPath, std::move(request), file.scope, file.name};
    for (PendingRef& p : it->second) {
        if (p.fieldPath == fieldPath) {
            // Scope and file are replaced along with the id, so an id written in an override is
            // looked up where the override stands and not inside the prefab.
            p = std::move(ref);  // an override written later wins
            return;
        }
    }
    it->second.push_back(std::move(ref));
}

// Follows an id path scope by scope. "casual/skirt" first finds "casual" in the given scope, moves
// to its inner scope and then finds "skirt" there. If "casual" is not an instance, inner is null
// and the result is null. There is no search outwards, so a prefab cannot name ids of the file
// that places it.
const ObjectTreeBuilder::Target* ObjectTreeBuilder::Lookup(Scope* scope, std::string_view id) const {
    for (Scope* s = scope; s;) {
        const auto slash = id.find('/');
        auto it = s->ids.find(id.substr(0, slash));
        if (it == s->ids.end()) return nullptr;
        if (slash == std::string_view::npos) return &it->second;
        s = it->second.inner;
        id.remove_prefix(slash + 1);
    }
    return nullptr;
}

void ObjectTreeBuilder::Apply(const PendingRef& ref, RefSlot& slot) {
    const RefRequest& r = ref.request;
    switch (r.kind) {
        case RefRequest::Kind::Clear: slot.Clear(); return;
        case RefRequest::Kind::Outside: {
            // The object itself is tried first; if the field does not take it, the game object it
            // belongs to is offered.
            if (slot.AssignExact(r.outside)) return;
            GameObject* go = detail::OwnerObjectOf(r.outside);
            if (!go || !slot.AssignObject(go))
                errors_.Add(ref.file, r.pointer, "the reference no longer fits its field");
            return;
        }
        case RefRequest::Kind::Local: {
            const Target* t = Lookup(ref.scope, r.id);
            if (!t) {
                errors_.Add(ref.file, r.pointer, fmt::format("unresolved reference '{}'", r.id));
            } else if (t->component) {
                // An id on a component can still serve a field of another type if the slot accepts
                // the component's object.
                if (!slot.AssignExact(t->component) && !slot.AssignObject(t->component->gameObject())) {
                    errors_.Add(ref.file, r.pointer,
                                fmt::format("'{}' is a {}, not a {}", r.id, t->component->TypeName(),
                                            TypeLabel(slot.TypeName())));
                }
            } else if (!slot.AssignObject(t->object)) {
                errors_.Add(
                    ref.file, r.pointer,
                    fmt::format("'{}' (object '{}') has no {}", r.id, t->object->name(), TypeLabel(slot.TypeName())));
            }
            return;
        }
    }
}

// Runs once the whole tree exists and every id is registered. An exception in one component is
// recorded and the others are still resolved.
void ObjectTreeBuilder::ResolveReferences() {
    for (Component* c : pendingOrder_) {
        if (c->IsDestroyed()) continue;
        Resolver resolver(*this, pending_[c]);
        try {
            c->Fields(resolver);
        } catch (const std::exception& e) {
            errors_.Add(file_, "", fmt::format("resolving the references of {} failed: {}", c->TypeName(), e.what()));
        }
    }
}

// Common end of both builds: resolve, then either destroy everything or place and wake the roots.
// It has to run even after earlier errors, because it is what logs them and removes the partial
// tree.
bool ObjectTreeBuilder::Finish() {
    ResolveReferences();
    if (!errors_.empty()) {
        errors_.LogAll();
        DestroyRoots();
        return false;
    }
    // With wake off the build serves as a check: the tree is thrown away and true means it had no
    // errors.
    if (!options_.wake) {
        DestroyRoots();
        return true;
    }
    // Position and rotation go to the first root only, and are set while it is inactive so that
    // callbacks run on waking already see the final placement.
    if (!roots_.empty()) {
        Transform* t = roots_.front().object->transform();
        if (options_.position) t->SetPosition(*options_.position);
        if (options_.rotation) t->SetRotation(*options_.rotation);
    }
    for (const Root& r : roots_) {
        // Waking one root can run code that destroys another, hence the check before each. A root
        // authored as inactive stays off.
        if (r.active && IsAlive(r.object)) r.object->SetActive(true);
    }
    return true;
}

void ObjectTreeBuilder::DestroyRoots() {
    World& world = Engine::Current().world();
    for (const Root& r : roots_) world.Destroy(r.object);
    // Cleared so that no pointers to destroyed objects remain.
    roots_.clear();
}

}  // namespace eng
