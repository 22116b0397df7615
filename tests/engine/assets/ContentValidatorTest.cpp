/*
 * Runs ContentValidator over a temporary folder that mixes sound and broken files, then again once
 * the folder is mended. The first report has to list each failing file and hold the expected error
 * lines exactly once, even where other prefabs use the broken one.
 */
#include "engine/assets/ContentValidator.h"
#include "tests/engine/assets/AssetTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace eng::test {
namespace {

TEST_F(AssetTest, ValidatorReportsEveryBrokenFileOnce) {
    Write("scenes/build.json", R"([{"index": 0, "name": "Load", "path": "scenes/Load"},
                                   {"index": 1, "name": "Main", "path": "scenes/Main"}])");
    Write("scenes/Load.json", R"({"objects": [{"name": "Boot", "components": [{"type": "Probe"}]}]})");
    Write("Sets/Good.json", R"({"components": [{"type": "Probe", "table": "Tables/Daily"}]})");
    Write("Tables/Daily.json", R"({"type": "RewardTable", "title": "Daily"})");
    Write("Sets/Broken.json", R"({"components": [{"type": "Probe", "cuont": 1}]})");
    Write("Sets/UsesBroken1.json", R"({"children": [{"prefab": "Sets/Broken"}]})");
    Write("Sets/UsesBroken2.json", R"({"children": [{"prefab": "Sets/Broken"}]})");
    Write("data/remote.json", R"({"enable_require_connection": false})");
    Write("data/garbled.json", R"({"a": )");

    const ContentValidator::Report report = ContentValidator::Run(content_.path());
    // Nine files were written; scenes/Main.json is only named in the scene list, so it is not
    // counted.
    EXPECT_EQ(report.files, 9u);
    // A file also fails through what it needs: the UsesBroken prefabs have no fault but their
    // child, and the missing scene is charged to scenes/build.json, which names it. The record
    // data/remote.json has no type and still passes.
    EXPECT_EQ(report.failedFiles,
              (std::vector<std::string>{"Sets/Broken.json", "Sets/UsesBroken1.json", "Sets/UsesBroken2.json",
                                        "data/garbled.json", "scenes/build.json"}));
    const auto count = [&](const std::string& line) {
        return std::count(report.errors.begin(), report.errors.end(), line);
    };
    // Two other prefabs pull in Sets/Broken, yet its own error appears once and not three times.
    EXPECT_EQ(count("Sets/Broken.json: /components/0/cuont: unknown field"), 1);
    EXPECT_EQ(count("Sets/UsesBroken1.json: /children/0/prefab: prefab 'Sets/Broken' could not be loaded"), 1);
    EXPECT_EQ(count("scenes/build.json: scene 1 'Main': missing scene file scenes/Main.json"), 1);
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(LiveRoots(), 0u);  // checked, never kept
    EXPECT_TRUE(Events().empty());

    // Adding the missing scene and removing the other four failing files deals with all five
    // entries in failedFiles.
    Write("scenes/Main.json", R"({"objects": []})");
    for (const char* f : {"Sets/Broken.json", "Sets/UsesBroken1.json", "Sets/UsesBroken2.json", "data/garbled.json"}) {
        std::filesystem::remove(content_.path() / f);
    }
    EXPECT_TRUE(ContentValidator::Run(content_.path()).ok());
}

}  // namespace
}  // namespace eng::test
