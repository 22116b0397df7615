/*
 * Fills an object's fields from JSON by acting as the visitor that the object's Fields function
 * calls. Read pushes a frame for the JSON object, each visit looks its value up in the top frame
 * through Find, and arrays and structs push further frames for their contents. A key that is
 * absent leaves the field as it was, and a wrong value is added to the shared ContentErrors while
 * reading goes on, so one pass can report many mistakes. Keys that no visit asked for are reported
 * when their frame ends. References to objects are not resolved here but handed to refSink_.
 */
#include "engine/assets/JsonFieldReader.h"

#include "engine/assets/ContentErrors.h"
#include "engine/assets/FieldPath.h"
#include "engine/assets/JsonPointer.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeLabel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

namespace eng {

using nlohmann::ordered_json;

namespace {

// An integral JSON number within [lo, hi].
enum class IntResult { Ok, NotInteger, OutOfRange };
IntResult ReadInteger(const ordered_json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    // Tested first because nlohmann's is_number_integer is also true for unsigned values, and
    // reading 18446744073709551615 as signed would give -1. Only hi is compared, which relies on
    // lo not being above zero, as in the calls below.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return IntResult::OutOfRange;
        out = static_cast<std::int64_t>(u);
        return IntResult::Ok;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < lo || i > hi) return IntResult::OutOfRange;
        out = i;
        return IntResult::Ok;
    }
    // Whole numbers written as floats are accepted: 3.0 reads as 3, while 2.5 is NotInteger.
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (std::floor(d) != d) return IntResult::NotInteger;
        // Above this size a double can no longer hold every integer, so 1e16 is refused even for a
        // 64-bit field. The limit also keeps the cast below within range.
        constexpr double kExact = 9007199254740992.0;  // 2^53
        if (d < -kExact || d > kExact || d < static_cast<double>(lo) || d > static_cast<double>(hi)) {
            return IntResult::OutOfRange;
        }
        out = static_cast<std::int64_t>(d);
        return IntResult::Ok;
    }
    return IntResult::NotInteger;
}

std::string NameList(std::span<const std::string_view> names) {
    std::string out;
    for (std::string_view n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

}  // namespace

JsonFieldReader::JsonFieldReader(std::string file, ContentErrors& errors) : file_(std::move(file)), errors_(errors) {}

void JsonFieldReader::Read(const std::function<void(FieldVisitor&)>& fields, const ordered_json& object,
                           const std::string& pointer, std::initializer_list<std::string_view> reserved) {
    if (!object.is_object()) {
        Error(pointer, fmt::format("expected an object, got {}", object.type_name()));
        return;
    }
    Frame frame;
    frame.object = &object;
    frame.pointer = pointer;
    // Reserved keys count as seen from the start, so ReportUnknown passes over them.
    for (std::string_view r : reserved) frame.seen.emplace_back(r);
    // The depth is remembered because Read may be entered while frames of an outer read are still
    // on the stack.
    const std::size_t depth = frames_.size();
    frames_.push_back(std::move(frame));
    try {
        fields(*this);
    } catch (const std::exception& e) {
        Error(pointer, fmt::format("reading the fields failed: {}", e.what()));
    }
    // An exception thrown inside an array or struct skips the pops there. With a depth of 0 and a
    // throw two levels further down, three frames remain and are cut back to this read's own one;
    // after a normal read this changes nothing.
    frames_.resize(depth + 1);
    ReportUnknown(frames_.back());
    frames_.pop_back();
}

JsonFieldReader::Value JsonFieldReader::Find(const char* name) {
    Frame& f = frames_.back();
    // A null name means the array element that VisitArray put in the frame, which already carries
    // its full pointer and path.
    if (!name) return {f.element, f.pointer, f.fieldPath};
    if (!f.object) return {};
    auto it = f.object->find(name);
    // An empty Value has no json, which makes each visit return early and keep the field's present
    // value.
    if (it == f.object->end()) return {};
    // Marked as seen before the type is checked, so a value of the wrong type is not reported a
    // second time as an unknown field.
    f.seen.emplace_back(name);
    return {&*it, JsonPointer::Key(f.pointer, name), FieldPath::Member(f.fieldPath, name)};
}

void JsonFieldReader::ReportUnknown(const Frame& frame) {
    // Array element frames have no object and so no keys to check.
    if (!frame.object) return;
    for (auto it = frame.object->begin(); it != frame.object->end(); ++it) {
        if (std::find(frame.seen.begin(), frame.seen.end(), it.key()) == frame.seen.end()) {
            Error(JsonPointer::Key(frame.pointer, it.key()), "unknown field");
        }
    }
}

void JsonFieldReader::Error(const std::string& pointer, std::string_view message) {
    errors_.Add(file_, pointer, message);
}

void JsonFieldReader::Expected(const Value& v, std::string_view what) {
    Error(v.pointer, fmt::format("expected {}, got {}", what, v.json->type_name()));
}

// The buffer must have room for maxCount floats. It can be partly written when a later number is
// out of range, so callers pass a local array and copy it to the field only on true.
bool JsonFieldReader::Numbers(const Value& v, std::size_t minCount, std::size_t maxCount, float* out,
                              std::string_view what) {
    const ordered_json& j = *v.json;
    const bool sizeOk = j.is_array() && j.size() >= minCount && j.size() <= maxCount;
    if (!sizeOk || !std::all_of(j.begin(), j.end(), [](const ordered_json& e) { return e.is_number(); })) {
        Expected(v, what);
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const double d = j[i].get<double>();
        // A number such as 1e39 fits a double but not a float, and converting it would be
        // undefined.
        if (std::abs(d) > std::numeric_limits<float>::max()) {
            Error(JsonPointer::Index(v.pointer, i), "number out of range");
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

void JsonFieldReader::VisitBool(const char* name, bool& v) {
    Value val = Find(name);
    if (!val.json) return;
    // Only real JSON booleans are taken; 0 and 1 are errors.
    if (val.json->is_boolean())
        v = val.json->get<bool>();
    else
        Expected(val, "true or false");
}

void JsonFieldReader::VisitInt(const char* name, int& v) {
    Value val = Find(name);
    if (!val.json) return;
    std::int64_t i = 0;
    // The limits passed here make the narrowing cast below exact.
    switch (ReadInteger(*val.json, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), i)) {
        case IntResult::Ok: v = static_cast<int>(i); break;
        case IntResult::NotInteger: Expected(val, "an integer"); break;
        case IntResult::OutOfRange:
            Error(val.pointer, fmt::format("{} is out of range for an int", val.json->dump()));
            break;
    }
}

void JsonFieldReader::VisitInt64(const char* name, std::int64_t& v) {
    Value val = Find(name);
    if (!val.json) return;
    std::int64_t i = 0;
    switch (
        ReadInteger(*val.json, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), i)) {
        case IntResult::Ok: v = i; break;
        case IntResult::NotInteger: Expected(val, "an integer"); break;
        case IntResult::OutOfRange: Error(val.pointer, fmt::format("{} is out of range", val.json->dump())); break;
    }
}

void JsonFieldReader::VisitFloat(const char* name, float& v) {
    Value val = Find(name);
    if (!val.json) return;
    // Integers are accepted as well, since is_number covers every JSON number kind.
    if (!val.json->is_number()) {
        Expected(val, "a number");
        return;
    }
    const double d = val.json->get<double>();
    if (std::abs(d) > std::numeric_limits<float>::max())
        Error(val.pointer, "number out of range");
    else
        v = static_cast<float>(d);
}

void JsonFieldReader::VisitDouble(const char* name, double& v) {
    Value val = Find(name);
    if (!val.json) return;
    if (val.json->is_number())
        v = val.json->get<double>();
    else
        Expected(val, "a number");
}

void JsonFieldReader::VisitString(const char* name, std::string& v) {
    Value val = Find(name);
    if (!val.json) return;
    if (val.json->is_string())
        v = val.json->get<std::string>();
    else
        Expected(val, "a string");
}

void JsonFieldReader::VisitVec2(const char* name, Vector2& v) {
    Value val = Find(name);
    if (!val.json) return;
    float f[2] = {};
    if (Numbers(val, 2, 2, f, "[x, y]")) v = {f[0], f[1]};
}

void JsonFieldReader::VisitVec3(const char* name, Vector3& v) {
    Value val = Find(name);
    if (!val.json) return;
    float f[3] = {};
    // Two numbers are enough: [1, 2] gives (1, 2, 0).
    if (Numbers(val, 2, 3, f, "[x, y, z] or [x, y]")) v = {f[0], f[1], val.json->size() == 3 ? f[2] : 0.0f};
}

void JsonFieldReader::VisitVec4(const char* name, Vector4& v) {
    Value val = Find(name);
    if (!val.json) return;
    float f[4] = {};
    if (Numbers(val, 4, 4, f, "[x, y, z, w]")) v = {f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::VisitQuat(const char* name, Quaternion& v) {
    Value val = Find(name);
    if (!val.json) return;
    float f[4] = {};
    if (!Numbers(val, 3, 4, f, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]")) return;
    // The length of the array decides the meaning: three numbers are Euler degrees, four are a
    // quaternion.
    if (val.json->size() == 3) {
        v = math::EulerToQuat({f[0], f[1], f[2]});
        return;
    }
    // The file order is x, y, z, w, but the constructor takes w first.
    const Quaternion q(f[3], f[0], f[1], f[2]);
    // A length near zero cannot be normalized without dividing by almost nothing. Other lengths
    // are fine: [0, 0, 0, 2] becomes [0, 0, 0, 1].
    if (glm::length(q) < 1e-6f)
        Error(val.pointer, "a rotation quaternion cannot be zero");
    else
        v = glm::normalize(q);
}

void JsonFieldReader::VisitColor(const char* name, Color& v) {
    Value val = Find(name);
    if (!val.json) return;
    if (val.json->is_string()) {
        if (auto c = Color::FromHex(val.json->get<std::string>()))
            v = *c;
        else
            Error(val.pointer, fmt::format("{} is not a colour (\"#RRGGBB\" or \"#RRGGBBAA\")", val.json->dump()));
        return;
    }
    // Alpha starts at 1, so [r, g, b] gives an opaque colour. Numbers are stored as written,
    // without clamping.
    float f[4] = {0, 0, 0, 1};
    if (Numbers(val, 3, 4, f, "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])")) v = {f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::VisitEnum(const char* name, int& v, std::span<const std::string_view> names) {
    Value val = Find(name);
    if (!val.json) return;
    const ordered_json& j = *val.json;
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The value is the name's position: with the names "Off" and "On", "On" gives 1. The match
        // is exact, including case.
        auto it = std::find(names.begin(), names.end(), s);
        if (it != names.end())
            v = static_cast<int>(it - names.begin());
        else if (names.empty())
            Error(val.pointer, fmt::format("this enumeration has no names; write its number, not \"{}\"", s));
        else
            Error(val.pointer, fmt::format("\"{}\" is not one of {}", s, NameList(names)));
        return;
    }
    std::int64_t i = 0;
    if (ReadInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), i) != IntResult::Ok) {
        Expected(val, "an enumeration name or number");
        return;
    }
    // Without names there is no known range, so any number that fits an int is accepted.
    if (!names.empty() && (i < 0 || i >= static_cast<std::int64_t>(names.size()))) {
        Error(val.pointer, fmt::format("{} is not one of the values 0..{} ({})", i, names.size() - 1, NameList(names)));
        return;
    }
    v = static_cast<int>(i);
}

void JsonFieldReader::VisitRef(const char* name, RefSlot& slot) {
    Value val = Find(name);
    if (!val.json) return;
    const ordered_json& j = *val.json;
    RefRequest request;
    request.pointer = val.pointer;
    if (j.is_null()) {
        request.kind = RefRequest::Kind::Clear;
    } else if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
        request.kind = RefRequest::Kind::Local;
        // The id is only recorded; nothing here checks that an object with that id exists.
        request.id = j["ref"].get<std::string>();
    } else if (copy_ && j.is_object() && j.size() == 1 && j.contains("$outside") &&
               j["$outside"].is_number_unsigned() && j["$outside"].get<std::size_t>() < copy_->outside.size()) {
        request.kind = RefRequest::Kind::Outside;
        request.outside = copy_->outside[j["$outside"].get<std::size_t>()];
    } else {
        Expected(val, "{\"ref\": \"id\"} or null");
        return;
    }
    // With no sink there is nobody to look ids up, so null is the one value that can be carried
    // out, and it is applied at once.
    if (!refSink_) {
        if (request.kind == RefRequest::Kind::Clear)
            slot.Clear();
        else
            Error(val.pointer, "references to objects are only possible inside prefabs and scenes");
        return;
    }
    // The sink gets the field path, such as "slots[2]", instead of the slot, so the reference can
    // be set later without keeping the slot.
    refSink_(val.fieldPath, std::move(request));
}

void JsonFieldReader::VisitAsset(const char* name, AssetSlot& slot) {
    Value val = Find(name);
    if (!val.json) return;
    const ordered_json& j = *val.json;
    if (j.is_null()) {
        slot.Assign(nullptr);
        return;
    }
    // In a copy an asset is an index into copy_->assets, so the same asset object is assigned
    // again without loading it by path.
    if (copy_ && j.is_object() && j.size() == 1 && j.contains("$asset") && j["$asset"].is_number_unsigned() &&
        j["$asset"].get<std::size_t>() < copy_->assets.size()) {
        if (!slot.Assign(copy_->assets[j["$asset"].get<std::size_t>()])) Error(val.pointer, "asset of the wrong class");
        return;
    }
    if (!j.is_string() || j.get<std::string>().empty()) {
        Expected(val, "an asset path or null");
        return;
    }
    const std::string path = j.get<std::string>();
    std::shared_ptr<Asset> asset = Resources::LoadAsset(path, slot.Type());
    if (!asset) {
        // Exists only chooses the message, separating a file that is there but failed to load from
        // one that is missing.
        if (Resources::Exists(path))
            Error(val.pointer, fmt::format("asset '{}' could not be loaded", path));
        else
            Error(val.pointer, fmt::format("missing asset '{}'", path));
        return;
    }
    // Assign refuses an asset whose class does not fit the slot.
    if (!slot.Assign(asset)) {
        Error(val.pointer, fmt::format("'{}' is a {}, not a {}", path, asset->TypeName(), TypeLabel(slot.Type())));
    }
}

void JsonFieldReader::VisitArray(const char* name, ArraySlot& slot) {
    Value val = Find(name);
    if (!val.json) return;
    const ordered_json& j = *val.json;
    if (!j.is_array()) {
        Expected(val, "an array");
        return;
    }
    // The slot is resized before any element is visited, so each index below exists. When it
    // refuses, its own Size is given as the expected count.
    if (!slot.Resize(j.size())) {
        Error(val.pointer, fmt::format("expected {} elements, got {}", slot.Size(), j.size()));
        return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        Frame frame;
        // Only element is set, so a visit with a null name finds this value. For field "slots" and
        // i = 2 the path is "slots[2]".
        frame.element = &j[i];
        frame.pointer = JsonPointer::Index(val.pointer, i);
        frame.fieldPath = FieldPath::Element(val.fieldPath, i);
        frames_.push_back(std::move(frame));
        slot.VisitElement(*this, i);
        frames_.pop_back();
    }
}

void JsonFieldReader::VisitStruct(const char* name, StructSlot& slot) {
    Value val = Find(name);
    if (!val.json) return;
    if (!val.json->is_object()) {
        Expected(val, "an object");
        return;
    }
    // The struct gets its own frame and its own seen list, so a misspelt key inside it is reported
    // with the nested pointer.
    Frame frame;
    frame.object = val.json;
    frame.pointer = val.pointer;
    frame.fieldPath = val.fieldPath;
    frames_.push_back(std::move(frame));
    slot.VisitFields(*this);
    // Must come before the pop, while the frame still holds the keys that were asked for.
    ReportUnknown(frames_.back());
    frames_.pop_back();
}

}  // namespace eng
