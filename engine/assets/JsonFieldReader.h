#pragma once

#include "engine/core/FieldVisitor.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Asset;
class ContentErrors;

// A reference as read from content; it is resolved once the whole tree exists.
struct RefRequest {
    enum class Kind { Clear, Local, Outside };
    Kind kind = Kind::Clear;
    std::string id;             // Local: "door", or "casual/skirt" into a nested instance
    Object* outside = nullptr;  // Outside: an object beyond a copied subtree
    std::string pointer;        // where it was written
};

// What a copy of a subtree refers to beyond itself, by index: {"$outside": i}, {"$asset": i}.
struct CopyTables {
    std::vector<Object*> outside;
    std::vector<std::shared_ptr<Asset>> assets;
};

// Reads the fields a Fields() function visits from a JSON object. Keys that no field visited are
// "unknown field" errors; missing keys leave the C++ defaults alone.
class JsonFieldReader final : public FieldVisitor {
public:
    // fieldPath is the FieldPath spelling of the reference's place ("_items[2]").
    using RefSink = std::function<void(const std::string& fieldPath, RefRequest request)>;

    JsonFieldReader(std::string file, ContentErrors& errors);

    // Without a sink, a reference is an error (records have no tree to point into).
    void SetRefSink(RefSink sink) { refSink_ = std::move(sink); }
    void SetCopyTables(const CopyTables* tables) { copy_ = tables; }

    // Visits fields against the object at pointer; reserved keys belong to the caller.
    void Read(const std::function<void(FieldVisitor&)>& fields, const nlohmann::ordered_json& object,
              const std::string& pointer, std::initializer_list<std::string_view> reserved = {});

    void VisitBool(const char* name, bool& v) override;
    void VisitInt(const char* name, int& v) override;
    void VisitInt64(const char* name, std::int64_t& v) override;
    void VisitFloat(const char* name, float& v) override;
    void VisitDouble(const char* name, double& v) override;
    void VisitString(const char* name, std::string& v) override;
    void VisitVec2(const char* name, Vector2& v) override;
    void VisitVec3(const char* name, Vector3& v) override;
    void VisitVec4(const char* name, Vector4& v) override;
    void VisitQuat(const char* name, Quaternion& v) override;
    void VisitColor(const char* name, Color& v) override;
    void VisitEnum(const char* name, int& v, std::span<const std::string_view> names) override;
    void VisitRef(const char* name, RefSlot& slot) override;
    void VisitAsset(const char* name, AssetSlot& slot) override;
    void VisitArray(const char* name, ArraySlot& slot) override;
    void VisitStruct(const char* name, StructSlot& slot) override;

private:
    struct Frame {
        const nlohmann::ordered_json* object = nullptr;   // named fields come from here
        const nlohmann::ordered_json* element = nullptr;  // or this is one array element
        std::string pointer;
        std::string fieldPath;
        std::vector<std::string> seen;
    };
    struct Value {
        const nlohmann::ordered_json* json = nullptr;
        std::string pointer;
        std::string fieldPath;
    };
    Value Find(const char* name);
    void ReportUnknown(const Frame& frame);
    void Error(const std::string& pointer, std::string_view message);
    void Expected(const Value& v, std::string_view what);
    bool Numbers(const Value& v, std::size_t minCount, std::size_t maxCount, float* out, std::string_view what);

    std::string file_;
    ContentErrors& errors_;
    RefSink refSink_;
    const CopyTables* copy_ = nullptr;
    std::vector<Frame> frames_;
};

}  // namespace eng
