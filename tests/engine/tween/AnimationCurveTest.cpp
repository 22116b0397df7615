/*
 * Exercises curves built from keyframes by direct evaluation, by key edits, by loading from JSON
 * and as the ease of a tween. Loading goes through a small field visitor that walks a parsed JSON
 * tree with a stack of node pointers, so the curve describes its own fields and the visitor only
 * supplies values. Expected numbers are worked out by hand from the cubic Hermite form, where s is
 * the fraction of the span and each tangent is scaled by the span's length. Cases that expect a
 * log line start a capture before the call that should write it.
 */
#include "engine/tween/AnimationCurve.h"

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

using test::TweenTest;

// Reads the shapes a curve uses (numbers, arrays, objects) from JSON, the way content does.
class JsonReader final : public FieldVisitor {
public:
    // The reader borrows the tree: the stack holds pointers into root, so root must outlive the
    // reader and stay unmodified while it reads.
    explicit JsonReader(const nlohmann::json& root) { stack_.push_back(&root); }

    void VisitFloat(const char* name, float& v) override {
        // A missing field leaves v as it was, so the default already held by the object stands.
        // The flat tangents checked in LoadsFromContentFields rely on this.
        if (const nlohmann::json* j = Find(name)) v = j->get<float>();
    }
    void VisitArray(const char* name, ArraySlot& slot) override {
        const nlohmann::json* j = Find(name);
        if (!j) return;
        // The slot takes the JSON length first, so element i exists when it is visited below. An
        // empty array leaves it with no elements.
        slot.Resize(j->size());
        for (std::size_t i = 0; i < j->size(); ++i) {
            // While the element is on top of the stack, Find with a null name returns the element
            // itself and named lookups search inside it. The pop restores the array's parent for
            // the next field.
            stack_.push_back(&(*j)[i]);
            slot.VisitElement(*this, i);
            stack_.pop_back();
        }
    }
    void VisitStruct(const char* name, StructSlot& slot) override {
        const nlohmann::json* j = Find(name);
        if (!j) return;
        stack_.push_back(j);
        slot.VisitFields(*this);
        stack_.pop_back();
    }
    // A curve should ask only for floats, arrays and structs. Any other kind fails the test but
    // lets the visit go on, so one run reports each stray field.
    void VisitBool(const char* n, bool&) override { Unexpected(n); }
    void VisitInt(const char* n, int&) override { Unexpected(n); }
    void VisitInt64(const char* n, std::int64_t&) override { Unexpected(n); }
    void VisitDouble(const char* n, double&) override { Unexpected(n); }
    void VisitString(const char* n, std::string&) override { Unexpected(n); }
    void VisitVec2(const char* n, Vector2&) override { Unexpected(n); }
    void VisitVec3(const char* n, Vector3&) override { Unexpected(n); }
    void VisitVec4(const char* n, Vector4&) override { Unexpected(n); }
    void VisitQuat(const char* n, Quaternion&) override { Unexpected(n); }
    void VisitColor(const char* n, Color&) override { Unexpected(n); }
    void VisitEnum(const char* n, int&, std::span<const std::string_view>) override { Unexpected(n); }
    void VisitRef(const char* n, RefSlot&) override { Unexpected(n); }
    void VisitAsset(const char* n, AssetSlot&) override { Unexpected(n); }

private:
    // A null name means the current node, as for array elements, which have no key. A named lookup
    // on a node that isn't an object finds nothing, so it counts as a missing field.
    const nlohmann::json* Find(const char* name) const {
        const nlohmann::json& top = *stack_.back();
        if (!name) return &top;
        auto it = top.find(name);
        return it == top.end() ? nullptr : &*it;
    }
    static void Unexpected(const char* name) { ADD_FAILURE() << "unexpected field kind for " << (name ? name : "[]"); }
    std::vector<const nlohmann::json*> stack_;
};

AnimationCurve Load(const char* json) {
    // The text is wrapped as {"_curve": ...} because the reader looks a field up by name in an
    // enclosing object. The root is a local that lives until the curve has been filled and
    // returned.
    const auto root = nlohmann::json::parse(std::string("{\"_curve\":") + json + "}");
    AnimationCurve curve;
    JsonReader reader(root);
    reader("_curve", curve);
    return curve;
}

TEST(AnimationCurveTest, EvaluatesHermiteSpansFromValuesAndTangents) {
    // Slope 2 leaving the first key, flat arriving at the second, over 2 s.
    const AnimationCurve curve({Keyframe{0, 0, 0, 2}, Keyframe{2, 1, 0, 0}});
    // s = 0.5: h10 * dt * 2 + h01 * 1 = 0.125 * 4 + 0.5
    EXPECT_NEAR(curve.Evaluate(1.0f), 1.0f, 1e-6f);
    // s = 0.25: h10 = 0.140625, h01 = 0.15625
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.140625f * 4 + 0.15625f, 1e-6f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 1.0f);
    // Clamped outside the keys.
    EXPECT_FLOAT_EQ(curve.Evaluate(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(9.0f), 1.0f);
    // A curve without keys evaluates to 0, and one with a single key gives that key's value at
    // other times too.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({Keyframe{1, 7, 0, 0}}).Evaluate(0.0f), 7.0f);
}

TEST(AnimationCurveTest, HelpersAndSteps) {
    // The line rises 10 over 2 seconds, so t = 0.25 is time 1.5 and must give 12.5.
    const AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f}) {
        EXPECT_NEAR(line.Evaluate(1 + 2 * t), 10 + 10 * t, 1e-4f);
        EXPECT_NEAR(smooth.Evaluate(t), t * t * (3 - 2 * t), 1e-6f);  // smoothstep
    }
    // An infinite tangent holds the value until the next key.
    const float inf = std::numeric_limits<float>::infinity();
    // Both tangents that border the span are infinite. Just before the second key the value is
    // still 1, and exactly at its time it is already 5.
    const AnimationCurve step({Keyframe{0, 1, 0, inf}, Keyframe{1, 5, inf, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, KeysStayInTimeOrder) {
    AnimationCurve curve;
    // AddKey returns the index where the key ends up: time 0 goes in front of time 1, and 0.5 then
    // lands between them.
    EXPECT_EQ(curve.AddKey(1, 1), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 3), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 4), 1);  // same time: replaced
    ASSERT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve.keys()[1].value, 4.0f);
    curve.RemoveKey(1);
    EXPECT_EQ(curve.length(), 2);
    Log::Capture log;
    // An index past the end changes nothing and is logged.
    curve.RemoveKey(5);
    EXPECT_EQ(curve.length(), 2);
    EXPECT_TRUE(log.ContainsPart("no key 5"));
}

TEST(AnimationCurveTest, LoadsFromContentFields) {
    const AnimationCurve curve = Load(R"({"keys":[
        {"time":2,"value":1,"inTangent":0,"outTangent":0},
        {"time":0,"value":0,"inTangent":0,"outTangent":2}]})");
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.keys()[0], (Keyframe{0, 0, 0, 2}));  // sorted on load
    EXPECT_EQ(curve.keys()[1], (Keyframe{2, 1, 0, 0}));
    EXPECT_NEAR(curve.Evaluate(1.0f), 1.0f, 1e-6f);

    // Missing tangents default to flat.
    EXPECT_NEAR(Load(R"({"keys":[{"time":0,"value":0},{"time":1,"value":1}]})").Evaluate(0.25f), 0.15625f, 1e-6f);
}

TEST(AnimationCurveTest, TwoKeysAtOneTimeKeepTheLaterWithAWarning) {
    // The warning is written during loading, so the capture has to exist before Load runs.
    Log::Capture log;
    const AnimationCurve curve = Load(R"({"keys":[{"time":0,"value":0},{"time":1,"value":2},{"time":1,"value":3}]})");
    ASSERT_EQ(curve.length(), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 3.0f);
    EXPECT_TRUE(log.ContainsPart("AnimationCurve: dropped 1 key(s) at a time another key already has"));
}

class CurveEaseTest : public TweenTest {};

TEST_F(CurveEaseTest, ACurveEasesATweenOverItsOwnLength) {
    // There and back: the curve's time runs 0..2 over the tween's one second.
    const AnimationCurve curve({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}, Keyframe{2, 0, 0, 0}});
    Transform* t = NewTransform();
    TweenMoveX(t, 10, 1.0f).SetEase(curve);
    // Five steps are half of the tween, which is curve time 1 with value 1, so x is at the full
    // 10. At the end the curve reads 0 at time 2, and x finishes back at its start instead of at
    // the target.
    Step(5);
    EXPECT_NEAR(t->position().x, 10.0f, 1e-4f);
    Step(5);
    EXPECT_NEAR(t->position().x, 0.0f, 1e-4f);
    EXPECT_EQ(Tweening::TotalActiveTweens(), 0);
}

}  // namespace
}  // namespace eng
