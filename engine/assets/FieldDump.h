#pragma once

#include "engine/core/FieldVisitor.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

namespace eng {

// Writes fields as JSON: enumerations by name, colours as "#RRGGBBAA", references as
// {"ref": "Scene/Path/To/Object"} (plus "component" when they point at one), assets by path.
// For debugging and for the test driver's `find`.
class FieldDump : public FieldVisitor {
public:
    template <class T>
    static nlohmann::ordered_json Of(T& target) {
        FieldDump dump;
        target.Fields(dump);
        return dump.Take();
    }

    FieldDump();
    ~FieldDump() override = default;
    // The object written so far; the dump starts over afterwards.
    nlohmann::ordered_json Take();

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

    // "Main/Book/Page0": the names from the root down.
    static std::string ScenePath(const GameObject* go);

protected:
    // Exact values for copies: numbers for enumerations, floats for colours.
    explicit FieldDump(bool exact);
    virtual nlohmann::ordered_json RefValue(RefSlot& slot);
    virtual nlohmann::ordered_json AssetValue(AssetSlot& slot);

private:
    void Put(const char* name, nlohmann::ordered_json value);
    std::vector<nlohmann::ordered_json> stack_;
    bool exact_ = false;
};

}  // namespace eng
