/*
 * Checks two ways of looking at a component's fields from outside: following a written field path
 * to the GameObject it refers to, and dumping the fields as JSON. Both tests work on an instance
 * of the Doll prefab, whose Probe refers to its child Hand directly, through a component and
 * through an array.
 */
#include "engine/assets/FieldDump.h"
#include "engine/assets/FieldPath.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "tests/engine/assets/AssetTest.h"

#include <gtest/gtest.h>

namespace eng::test {
namespace {

class FieldPathTest : public AssetTest {
protected:
    FieldPathTest() {
        Write("Tables/Rewards.json", R"({"type": "RewardTable"})");
        Write("Doll.json", R"({
            "name": "Doll",
            "components": [{"type": "Probe", "slot": "Skirt", "tint": "#FF800080", "target": {"ref": "hand"},
                            "peer": {"ref": "p2"}, "targets": [null, {"ref": "hand"}], "table": "Tables/Rewards",
                            "rewards": [{"coins": 3, "item": "Hat"}], "weights": [1, 2, 3]}],
            "children": [{"name": "Hand", "id": "hand", "components": [{"type": "Probe"}, {"type": "Probe", "id": "p2"}]}]
        })");
        // The files must be written before this load. The child is then looked up by its name
        // Hand, not by its id.
        doll = Instantiate(Resources::Load<Prefab>("Doll"));
        probe = doll->GetComponent<Probe>();
        hand = doll->transform()->Find("Hand")->gameObject();
    }
    GameObject* doll = nullptr;
    GameObject* hand = nullptr;
    Probe* probe = nullptr;
};

TEST_F(FieldPathTest, FindsTheObjectAReferenceFieldPointsAt) {
    std::string error;
    EXPECT_EQ(FieldPath::Target(*probe, "target", &error), hand);
    // peer refers to Hand's second Probe; a component reference yields the object that owns it, so
    // the answer is hand again.
    EXPECT_EQ(FieldPath::Target(*probe, "peer", &error), hand);
    EXPECT_EQ(FieldPath::Target(*probe, "targets[1]", &error), hand);
    // A null element is a valid path to nothing. The result is null just as for a bad path, so the
    // untouched error string is what tells the two apart.
    EXPECT_EQ(FieldPath::Target(*probe, "targets[0]", &error), nullptr);
    EXPECT_EQ(error, "");  // empty, not wrong

    const std::pair<const char*, const char*> wrong[] = {
        {"nope", "Probe has no field 'nope'"},
        {"count", "Probe.count is not a reference"},
        {"main.coins", "Probe.main.coins is not a reference"},
        {"targets", "Probe.targets is an array; name one element, as in targets[0]"},
        {"targets[2]", "Probe.targets[2] is out of range (the array has 2 elements)"},
    };
    for (const auto& [path, message] : wrong) {
        SCOPED_TRACE(path);
        EXPECT_EQ(FieldPath::Target(*probe, path, &error), nullptr);
        EXPECT_EQ(error, message);
    }
    EXPECT_EQ(probe->targets.size(), 2u);  // looking changes nothing
}

TEST_F(FieldPathTest, FieldDumpWritesReadableJson) {
    const nlohmann::ordered_json dump = FieldDump::Of(*probe);
    EXPECT_EQ(dump["slot"], "Skirt");
    EXPECT_EQ(dump["tint"], "#FF800080");
    // References are dumped as a path from the instance root, whose name gained (Clone) on
    // instantiation, not as the file's id.
    EXPECT_EQ(dump["target"], nlohmann::ordered_json({{"ref", "Doll(Clone)/Hand"}}));
    EXPECT_EQ(dump["peer"], nlohmann::ordered_json({{"ref", "Doll(Clone)/Hand"}, {"component", "Probe"}}));
    EXPECT_EQ(dump["targets"], nlohmann::ordered_json::parse(R"([null, {"ref": "Doll(Clone)/Hand"}])"));
    EXPECT_EQ(dump["table"], "Tables/Rewards");
    // dump is const, so operator[] cannot add a missing key: the unset asset field has to be
    // written as an explicit null.
    EXPECT_EQ(dump["spawn"], nullptr);
    EXPECT_EQ(dump["rewards"], nlohmann::ordered_json::parse(R"([{"coins": 3, "item": "Hat"}])"));
    EXPECT_EQ(dump["weights"], nlohmann::ordered_json::parse("[1.0, 2.0, 3.0]"));
    EXPECT_EQ(dump.begin().key(), "flag");  // in the order Fields() visits
}

}  // namespace
}  // namespace eng::test
