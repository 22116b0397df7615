/*
 * Builds a JSON tree from the fields a visited object presents. Each Visit method converts one
 * value and passes it to Put, which writes into the container on top of stack_; arrays and structs
 * push their own container, let their contents visit this object again, then pop it and store it
 * in the parent. Take hands over the bottom object and starts anew. The exact flag chooses raw
 * numbers over readable forms for colors and enums.
 */
#include "engine/assets/FieldDump.h"

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {

using nlohmann::ordered_json;

FieldDump::FieldDump() : FieldDump(false) {}

// The bottom object is there from the start, and Take puts a new one back, so Put has a container
// to write to at any time.
FieldDump::FieldDump(bool exact) : exact_(exact) { stack_.push_back(ordered_json::object()); }

// Call it only when no array or struct is being visited: it takes the bottom object and drops
// anything above it.
ordered_json FieldDump::Take() {
    ordered_json out = std::move(stack_.front());
    stack_.assign(1, ordered_json::object());
    return out;
}

// A null name means an array element and appends; otherwise the value becomes a key, replacing one
// of the same name. The name must suit the container on top, since the JSON library throws when a
// key is set on an array or a value is appended to an object.
void FieldDump::Put(const char* name, ordered_json value) {
    ordered_json& top = stack_.back();
    if (name)
        top[name] = std::move(value);
    else
        top.push_back(std::move(value));
}

void FieldDump::VisitBool(const char* n, bool& v) { Put(n, v); }
void FieldDump::VisitInt(const char* n, int& v) { Put(n, v); }
void FieldDump::VisitInt64(const char* n, std::int64_t& v) { Put(n, v); }
void FieldDump::VisitFloat(const char* n, float& v) { Put(n, v); }
void FieldDump::VisitDouble(const char* n, double& v) { Put(n, v); }
void FieldDump::VisitString(const char* n, std::string& v) { Put(n, v); }
void FieldDump::VisitVec2(const char* n, Vector2& v) { Put(n, ordered_json::array({v.x, v.y})); }
void FieldDump::VisitVec3(const char* n, Vector3& v) { Put(n, ordered_json::array({v.x, v.y, v.z})); }
void FieldDump::VisitVec4(const char* n, Vector4& v) { Put(n, ordered_json::array({v.x, v.y, v.z, v.w})); }
void FieldDump::VisitQuat(const char* n, Quaternion& v) { Put(n, ordered_json::array({v.x, v.y, v.z, v.w})); }

void FieldDump::VisitColor(const char* n, Color& v) {
    if (exact_)
        Put(n, ordered_json::array({v.r, v.g, v.b, v.a}));
    else
        Put(n, v.ToHex());
}

// A value outside the names is written as its number: with 3 names, 2 gives a string, while 3 and
// -1 stay numbers. This keeps unknown values visible and the index in range.
void FieldDump::VisitEnum(const char* n, int& v, std::span<const std::string_view> names) {
    if (!exact_ && v >= 0 && static_cast<std::size_t>(v) < names.size())
        Put(n, std::string(names[static_cast<std::size_t>(v)]));
    else
        Put(n, v);
}

void FieldDump::VisitRef(const char* n, RefSlot& slot) { Put(n, RefValue(slot)); }
void FieldDump::VisitAsset(const char* n, AssetSlot& slot) { Put(n, AssetValue(slot)); }

// The finished array is moved out and popped before Put, because Put writes to the top of the
// stack, which must be the parent again by then.
void FieldDump::VisitArray(const char* n, ArraySlot& slot) {
    stack_.push_back(ordered_json::array());
    const std::size_t size = slot.Size();
    for (std::size_t i = 0; i < size; ++i) slot.VisitElement(*this, i);
    ordered_json done = std::move(stack_.back());
    stack_.pop_back();
    Put(n, std::move(done));
}

void FieldDump::VisitStruct(const char* n, StructSlot& slot) {
    stack_.push_back(ordered_json::object());
    slot.VisitFields(*this);
    ordered_json done = std::move(stack_.back());
    stack_.pop_back();
    Put(n, std::move(done));
}

// Climbs from the object to its root, putting each parent's name in front: Button, then
// Panel/Button, then Canvas/Panel/Button. A null object gives an empty path.
std::string FieldDump::ScenePath(const GameObject* go) {
    std::string path;
    for (const GameObject* g = go; g; g = g->parent()) path = path.empty() ? g->name() : g->name() + "/" + path;
    return path;
}

// Writes null for no target and the bare name for a target without a game object. A component adds
// its type name to the object's path, except the object's own transform, which is written like the
// object itself.
ordered_json FieldDump::RefValue(RefSlot& slot) {
    Object* target = slot.Target();
    GameObject* go = slot.TargetObject();
    if (!target) return nullptr;
    if (!go) return {{"ref", target->name()}};
    ordered_json out = {{"ref", ScenePath(go)}};
    if (auto* c = dynamic_cast<Component*>(target); c && c != go->transform())
        out["component"] = std::string(c->TypeName());
    return out;
}

// An asset without a path cannot be named by file, so its type is written in an object, which
// keeps it distinct from a path string.
ordered_json FieldDump::AssetValue(AssetSlot& slot) {
    std::shared_ptr<Asset> a = slot.Get();
    if (!a) return nullptr;
    if (!a->path().empty()) return a->path();
    return {{"asset", std::string(a->TypeName())}};
}

}  // namespace eng
