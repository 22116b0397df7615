/*
 * Spells field paths and resolves one to the object that a component's reference field points at.
 * Target hands a FindVisitor to the component's Fields; the visitor rebuilds each field's path
 * from its current prefix and compares it with the wanted text. Arrays and structs are entered
 * only when the wanted path continues inside them. The first match settles the outcome, which
 * Target turns into an object or an error message.
 */
#include "engine/assets/FieldPath.h"

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

#include <fmt/format.h>

namespace eng {

std::string FieldPath::Member(std::string_view prefix, std::string_view name) {
    // A top-level field has no prefix; without this case "speed" would be spelled ".speed".
    if (prefix.empty()) return std::string(name);
    std::string out(prefix);
    out += '.';
    out += name;
    return out;
}

std::string FieldPath::Element(std::string_view prefix, std::size_t index) {
    std::string out(prefix);
    out += '[';
    out += std::to_string(index);
    out += ']';
    return out;
}

namespace {

// Walks the fields without changing any, looking for one path.
class FindVisitor final : public FieldVisitor {
public:
    explicit FindVisitor(std::string_view target) : target_(target) {}

    enum class Found { Nothing, Ref, NotRef, Array, OutOfRange };
    Found found = Found::Nothing;
    GameObject* object = nullptr;
    std::size_t arraySize = 0;

    void VisitBool(const char* n, bool&) override { Leaf(n); }
    void VisitInt(const char* n, int&) override { Leaf(n); }
    void VisitInt64(const char* n, std::int64_t&) override { Leaf(n); }
    void VisitFloat(const char* n, float&) override { Leaf(n); }
    void VisitDouble(const char* n, double&) override { Leaf(n); }
    void VisitString(const char* n, std::string&) override { Leaf(n); }
    void VisitVec2(const char* n, Vector2&) override { Leaf(n); }
    void VisitVec3(const char* n, Vector3&) override { Leaf(n); }
    void VisitVec4(const char* n, Vector4&) override { Leaf(n); }
    void VisitQuat(const char* n, Quaternion&) override { Leaf(n); }
    void VisitColor(const char* n, Color&) override { Leaf(n); }
    void VisitEnum(const char* n, int&, std::span<const std::string_view>) override { Leaf(n); }
    void VisitAsset(const char* n, AssetSlot&) override { Leaf(n); }
    void VisitRef(const char* n, RefSlot& slot) override {
        if (found != Found::Nothing || Path(n) != target_) return;
        found = Found::Ref;
        // An empty reference leaves this null, and found is what tells it apart from a failed
        // search.
        object = slot.TargetObject();
    }
    void VisitArray(const char* n, ArraySlot& slot) override {
        if (found != Found::Nothing) return;
        const std::string path = Path(n);
        if (path == target_) {
            found = Found::Array;
            return;
        }
        // For the target "slots[2].icon" and the path "slots", the target must start with
        // "slots["; a sibling such as "slotsExtra" is turned away here.
        const std::string open = path + "[";
        if (!target_.starts_with(open)) return;
        const std::size_t size = slot.Size();
        bool reached = false;
        for (std::size_t i = 0; i < size && found == Found::Nothing; ++i) {
            const std::string element = FieldPath::Element(path, i);
            // The closing bracket is part of element, so "slots[1]" is not taken for the start of
            // "slots[10]".
            if (target_ != element && !target_.starts_with(element + ".") && !target_.starts_with(element + "[")) {
                continue;
            }
            reached = true;
            const std::string saved = std::move(prefix_);
            // An element visited under a null name gets this prefix as its whole path. It is put
            // back afterwards so that later siblings are spelled from the right place.
            prefix_ = element;
            slot.VisitElement(*this, i);
            prefix_ = saved;
        }
        // An index that matched no element, such as "slots[5]" in an array of 3, is out of range.
        // An element that was entered without a match, as for "slots[0].nope", stays Nothing and
        // is reported as a field that does not exist.
        if (found == Found::Nothing && !reached) {
            found = Found::OutOfRange;
            arraySize = size;
        }
    }
    void VisitStruct(const char* n, StructSlot& slot) override {
        if (found != Found::Nothing) return;
        const std::string path = Path(n);
        if (path == target_) {
            found = Found::NotRef;
            return;
        }
        if (!target_.starts_with(path + ".")) return;
        const std::string saved = std::move(prefix_);
        prefix_ = path;
        slot.VisitFields(*this);
        prefix_ = saved;
    }

private:
    std::string Path(const char* n) const { return n ? FieldPath::Member(prefix_, n) : prefix_; }
    // Matching a leaf exactly gives NotRef, so Target can say that the field exists but is no
    // reference.
    void Leaf(const char* n) {
        if (found == Found::Nothing && Path(n) == target_) found = Found::NotRef;
    }
    std::string target_;
    std::string prefix_;
};

}  // namespace

GameObject* FieldPath::Target(Component& component, std::string_view path, std::string* error) {
    FindVisitor v(path);
    component.Fields(v);
    auto fail = [&](std::string message) -> GameObject* {
        if (error) *error = std::move(message);
        return nullptr;
    };
    switch (v.found) {
        case FindVisitor::Found::Ref:
            // A null return can also mean an empty reference, so the text is cleared here: a
            // caller tells the two apart by whether error is empty.
            if (error) error->clear();
            return v.object;
        case FindVisitor::Found::Nothing: return fail(fmt::format("{} has no field '{}'", component.TypeName(), path));
        case FindVisitor::Found::NotRef:
            return fail(fmt::format("{}.{} is not a reference", component.TypeName(), path));
        case FindVisitor::Found::Array:
            return fail(
                fmt::format("{}.{} is an array; name one element, as in {}[0]", component.TypeName(), path, path));
        case FindVisitor::Found::OutOfRange:
            return fail(fmt::format("{}.{} is out of range (the array has {} elements)", component.TypeName(), path,
                                    v.arraySize));
    }
    return nullptr;
}

}  // namespace eng
