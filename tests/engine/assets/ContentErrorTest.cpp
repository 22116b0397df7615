/*
 * Checks that broken content is refused before any of its objects wake, with a log line that names
 * the file and the spot. While an engine exists, loading a prefab already checks it in full, so
 * most tests write files, load them through Resources and read the captured log. Without an engine
 * the load succeeds and Instantiate has to refuse. No live roots and an empty Events list together
 * show that nothing was left in the world or woken.
 */
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/AssetTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace eng::test {
namespace {

std::string Joined(const Log::Capture& log) {
    std::string out;
    for (const std::string& line : log.texts()) out += "\n  " + line;
    return out;
}

// A sound prefab for the cases that nest one. Its root carries Probe, and Top has the id 'top' but
// no components. The override cases depend on this shape: Top lacks Glow, and Skirt has a child
// Sub but no Nope.
constexpr const char* kGood = R"({"name": "Good", "components": [{"type": "Probe"}],
    "children": [{"name": "Top", "id": "top"}, {"name": "Skirt", "children": [{"name": "Sub"}]}]})";

// One row of broken content. All its files are written before the load, so a row can hold a good
// prefab beside the bad one, or two prefabs that nest each other.
struct BrokenCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string load;  // content path
    std::string line;  // the error line that must be logged
};

// GoogleTest finds this function through the argument's type and prints the description instead of
// the struct's raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

// The part after the file name is a JSON pointer with array positions counted from 0:
// /children/2/components/0 is the first component of the third child. A slash inside a key is
// written ~1, so the override key Skirt/Nope appears as Skirt~1Nope. When prefabs nest each other,
// the line names the file that closes the circle, Sets/Loop.json, and not the one that was asked
// for.
const BrokenCase kBroken[] = {
    {"unknown component type",
     {{"Sets/Bad.json", R"({"children": [{}, {}, {"components": [{"type": "ItemWearabl"}]}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /children/2/components/0/type: unknown component type 'ItemWearabl'"},
    {"unknown field",
     {{"Sets/Bad.json", R"({"children": [{}, {}, {"components": [{"type": "Probe", "_slotID": 3}]}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /children/2/components/0/_slotID: unknown field"},
    {"unknown field inside an array of structs",
     {{"Sets/Bad.json", R"({"components": [{"type": "Probe", "rewards": [{"coins": 1}, {"coin": 2}]}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /components/0/rewards/1/coin: unknown field"},
    {"unknown object key",
     {{"Sets/Bad.json", R"({"nmae": "Doll"})"}},
     "Sets/Bad",
     "Sets/Bad.json: /nmae: unknown field"},
    {"wrong type",
     {{"Sets/Bad.json", R"({"components": [{"type": "Probe", "count": "three"}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /components/0/count: expected an integer, got string"},
    {"wrong vector shape",
     {{"Sets/Bad.json", R"({"components": [{"type": "Probe", "v3": [1, "x", 3]}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /components/0/v3: expected [x, y, z] or [x, y], got array"},
    {"integer out of range",
     {{"Sets/Bad.json", R"({"components": [{"type": "Probe", "count": 3000000000}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /components/0/count: 3000000000 is out of range for an int"},
    {"unknown enumeration name",
     {{"Sets/Bad.json", R"({"components": [{"type": "Probe", "slot": "Hat"}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /components/0/slot: \"Hat\" is not one of Hair, Top, Skirt, Shoes"},
    {"fixed array of the wrong length",
     {{"Sets/Bad.json", R"({"components": [{"type": "Probe", "weights": [1, 2]}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /components/0/weights: expected 3 elements, got 2"},
    {"layer out of range",
     {{"Sets/Bad.json", R"({"layer": 40})"}},
     "Sets/Bad",
     "Sets/Bad.json: /layer: a layer is an integer from 0 to 31, got 40"},
    {"unresolved reference",
     {{"Sets/Bad.json", R"({"components": [{"type": "Probe", "target": {"ref": "nobody"}}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /components/0/target: unresolved reference 'nobody'"},
    {"reference to an object without the component",
     {{"Sets/Bad.json", R"({"components": [{"type": "Probe", "peer": {"ref": "m"}}],
                          "children": [{"name": "M", "id": "m", "components": [{"type": "Marker"}]}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /components/0/peer: 'm' (object 'M') has no test::Probe"},
    {"ids inside a nested prefab are not visible outside it",
     {{"Sets/Good.json", kGood}, {"Sets/Bad.json", R"({"components": [{"type": "Probe", "target": {"ref": "top"}}],
                          "children": [{"prefab": "Sets/Good", "id": "good"}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /components/0/target: unresolved reference 'top'"},
    {"duplicate id",
     {{"Sets/Bad.json", R"({"children": [{"id": "a"}, {"id": "a"}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /children/1/id: duplicate id 'a'"},
    {"missing asset",
     {{"Sets/Bad.json", R"({"components": [{"type": "Probe", "table": "Tables/Nope"}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /components/0/table: missing asset 'Tables/Nope'"},
    {"asset of the wrong class",
     {{"Sets/Good.json", kGood}, {"Sets/Bad.json", R"({"components": [{"type": "Probe", "table": "Sets/Good"}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /components/0/table: 'Sets/Good' is a Prefab, not a test::RewardTable"},
    {"missing nested prefab",
     {{"Sets/Bad.json", R"({"children": [{"prefab": "Sets/Gone"}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /children/0/prefab: missing prefab 'Sets/Gone'"},
    {"prefabs nesting each other",
     {{"Sets/Bad.json", R"({"children": [{"prefab": "Sets/Loop"}]})"},
      {"Sets/Loop.json", R"({"children": [{"prefab": "Sets/Bad"}]})"}},
     "Sets/Bad",
     "Sets/Loop.json: /children/0/prefab: prefab 'Sets/Bad' contains itself"},
    {"override of a path that does not exist",
     {{"Sets/Good.json", kGood},
      {"Sets/Bad.json", R"({"children": [{"prefab": "Sets/Good", "overrides": {"Skirt/Nope": {"active": false}}}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /children/0/overrides/Skirt~1Nope: no object 'Skirt/Nope' in prefab 'Sets/Good'"},
    {"override of a component the object lacks",
     {{"Sets/Good.json", kGood},
      {"Sets/Bad.json",
       R"({"children": [{"prefab": "Sets/Good", "overrides": {"Top": {"components": {"Glow": {}}}}}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /children/0/overrides/Top/components/Glow: 'Top' has no component 'Glow'"},
    {"unknown field in an override",
     {{"Sets/Good.json", kGood},
      {"Sets/Bad.json",
       R"({"children": [{"prefab": "Sets/Good", "overrides": {".": {"components": {"Probe": {"cuont": 1}}}}}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /children/0/overrides/./components/Probe/cuont: unknown field"},
    {"transform kind used as a component",
     {{"Sets/Bad.json", R"({"components": [{"type": "Transform"}]})"}},
     "Sets/Bad",
     "Sets/Bad.json: /components/0/type: 'Transform' is a transform kind: write \"transform\": {\"type\": "
     "\"Transform\"}"},
    {"unknown record type",
     {{"Tables/Bad.json", R"({"type": "Nope", "x": 1})"}},
     "Tables/Bad",
     "Tables/Bad.json: /type: unknown record type 'Nope'"},
    {"wrong type in a record",
     {{"Tables/Bad.json", R"({"type": "RewardTable", "rewards": [{"coins": "lots"}]})"}},
     "Tables/Bad",
     "Tables/Bad.json: /rewards/0/coins: expected an integer, got string"},
};

// Adds the row to AssetTest as a parameter; each row runs with a new engine and an empty content
// root.
class BrokenContentTest : public AssetTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContentTest, FailsNamingTheFileAndPathAndBuildsNothing) {
    const BrokenCase& c = GetParam();
    for (const auto& [file, text] : c.files) Write(file, text);

    // Capturing has to begin before the load, because the errors are logged during it.
    Log::Capture log;
    // Asking for the base class Asset lets one test body load prefabs and records alike, so a null
    // result is not due to asking for the wrong class.
    EXPECT_EQ(Resources::LoadAsset(c.load, typeid(Asset)), nullptr);
    EXPECT_TRUE(log.Contains(c.line)) << "expected: " << c.line << "\nlogged:" << Joined(log);

    // A frame gives anything built by mistake the chance to wake and leave an event.
    engine_.Frame();
    EXPECT_EQ(LiveRoots(), 0u);
    EXPECT_TRUE(Events().empty()) << "something woke up";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenContentTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             // Test names may not hold spaces or punctuation, so these are
                             // dropped: 'wrong type' becomes wrongtype. Names must also be unique
                             // within the suite, so two descriptions must differ in their letters
                             // or digits.
                             std::string name;
                             for (char ch : std::string(info.param.what)) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can hold.
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             }
                             return name;
                         });

TEST_F(AssetTest, EveryErrorOfAFileIsLoggedWithASummary) {
    Write("Sets/Bad.json", R"({"components": [{"type": "Probe", "count": "x", "label": 4, "extra": 1}]})");
    Log::Capture log;
    EXPECT_EQ(Resources::Load<Prefab>("Sets/Bad"), nullptr);
    // The whole list is compared, so order counts too: checking goes on after the first error, and
    // the summary comes last with the total of 3.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "Sets/Bad.json: /components/0/count: expected an integer, got string",
                               "Sets/Bad.json: /components/0/label: expected a string, got number",
                               "Sets/Bad.json: /components/0/extra: unknown field",
                               "Sets/Bad.json: not loaded (3 errors)",
                           }));
}

TEST_F(AssetTest, SyntaxErrorIsAClearErrorAndNoCrash) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"name\": \"Doll\",\n \"components\": [}",
         "Sets/Broken.json: parse error at line 2, column 17: syntax error"},
        // Found by fuzzing: a number past a double's range stopped the game.
        {"{\"name\": \"Doll\", \"x\": -1.8E99999}", "Sets/Broken.json: number overflow parsing '-1.8E99999'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both cases load the same path, so Resources is cleared before the file is rewritten.
        Resources::Clear();
        Write("Sets/Broken.json", c.text);
        Log::Capture log;
        EXPECT_EQ(Resources::Load<Prefab>("Sets/Broken"), nullptr);
        // A file that cannot be parsed gives a single line, without the summary that follows field
        // errors.
        ASSERT_EQ(log.lines().size(), 1u) << Joined(log);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.lines()[0].text.starts_with(c.error)) << log.lines()[0].text;
    }
}

// Without an engine a prefab cannot be checked when it loads; instantiating it later must still
// refuse broken content before anything wakes.
TEST(UncheckedPrefabTest, BrokenContentNeverWakesHalfATree) {
    // The AssetTest fixture owns an engine, so this test has to set up the types, content root and
    // event list by itself.
    RegisterAssetTypes();
    RegisterTestTypes();
    TempContent content;
    content.Write("Sets/Late.json", R"({"name": "Root", "components": [{"type": "Probe"}],
        "children": [{"name": "Child", "components": [{"type": "Probe", "target": {"ref": "ghost"}}]}]})");
    Resources::Clear();
    Resources::SetContentRoot(content.path());
    Events().clear();

    // This succeeds although no object has the id 'ghost', because no Engine exists yet.
    std::shared_ptr<Prefab> prefab = Resources::Load<Prefab>("Sets/Late");
    ASSERT_TRUE(prefab);

    Engine engine;
    Log::Capture log;
    // The root is sound and only its child is broken. Waking objects one by one as they are
    // checked would let the root's Probe leave an event before the fault is found.
    EXPECT_EQ(Instantiate(prefab), nullptr);
    EXPECT_TRUE(log.Contains("Sets/Late.json: /children/0/components/0/target: unresolved reference 'ghost'"))
        << Joined(log);
    EXPECT_TRUE(log.Contains("Instantiate: 'Sets/Late' was not instantiated (1 error)")) << Joined(log);
    engine.Frame();
    EXPECT_TRUE(engine.world().roots().empty());
    EXPECT_TRUE(Events().empty());
    Resources::Clear();
}

TEST(UncheckedPrefabTest, APrefabNestingItselfIsRefusedNotRecursedInto) {
    RegisterAssetTypes();
    TempContent content;
    // The prefab is its own child, so expanding it without keeping track of the chain would never
    // end.
    content.Write("Sets/Self.json", R"({"name": "Self", "children": [{"prefab": "Sets/Self"}]})");
    Resources::Clear();
    Resources::SetContentRoot(content.path());
    std::shared_ptr<Prefab> prefab = Resources::Load<Prefab>("Sets/Self");
    ASSERT_TRUE(prefab);

    Engine engine;
    Log::Capture log;
    EXPECT_EQ(Instantiate(prefab), nullptr);
    EXPECT_TRUE(log.Contains("Sets/Self.json: /children/0/prefab: prefab 'Sets/Self' contains itself")) << Joined(log);
    Resources::Clear();
}

}  // namespace
}  // namespace eng::test
