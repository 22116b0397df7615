/*
 * Checks how content is found by name and what happens when it is not there, has another class or
 * lies outside the content folder. Fixture tests write small files into a temporary folder, ask
 * Resources for them by path without extension, and compare the returned pointers to tell a cached
 * asset from a fresh one. Failures come back as empty results with a log line, so these tests open
 * a Log::Capture before the load they expect to fail. The last test needs no fixture: it grows a
 * directory tree step by step and watches which folder the search picks.
 */
#include "engine/assets/FindContentRoot.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/AssetTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// An asset class defined here, so that a loader for a new extension can be registered from outside
// the engine.
class TextAsset : public Asset {
public:
    std::string text;
    std::string_view TypeName() const override { return "TextAsset"; }
};

TEST_F(AssetTest, LoadsAreCachedUntilUnused) {
    Write("Tables/Chapter.json", R"({"type": "StoryRecord", "chapter": 3})");
    auto a = Resources::Load<StoryRecord>("Tables/Chapter");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->path(), "Tables/Chapter");
    // Equality here is pointer equality: other spellings of the path, and requests for a base
    // class, must reach the same cached object and not a second copy.
    EXPECT_EQ(Resources::Load<StoryRecord>("Tables/./Chapter"), a);
    EXPECT_EQ(Resources::Load<DataRecord>("Tables//Chapter"), a);
    EXPECT_EQ(Resources::LoadAsset("Tables/Chapter", typeid(Asset)), a);

    // The edit marks the object in memory while the file still says 3. Reading 3 at the end
    // therefore proves a fresh read, since a surviving cache entry would give 99.
    a->chapter = 99;
    EXPECT_EQ(Resources::UnloadUnused(), 0u);  // still held here
    a.reset();
    // With the test's own pointer reset nobody but the cache holds the asset, so it is dropped and
    // counted.
    EXPECT_EQ(Resources::UnloadUnused(), 1u);
    EXPECT_EQ(Resources::Load<StoryRecord>("Tables/Chapter")->chapter, 3);  // read again
}

TEST_F(AssetTest, AMissingAssetLogsAndIsEmpty) {
    Log::Capture log;
    EXPECT_EQ(Resources::Load<Prefab>("Stories/Story9"), nullptr);
    EXPECT_TRUE(log.Contains(fmt::format("Resources: missing asset 'Stories/Story9' (no .json file under {})",
                                         Resources::contentRoot().string())))
        << log.texts().front();
}

TEST_F(AssetTest, AnAssetOfAnotherClassLogsAndIsEmpty) {
    Write("Tables/Rewards.json", R"({"type": "RewardTable"})");
    Log::Capture log;
    EXPECT_EQ(Resources::Load<StoryRecord>("Tables/Rewards"), nullptr);
    EXPECT_EQ(Resources::Load<Prefab>("Tables/Rewards"), nullptr);
    // The whole log is compared, so each refused load must write exactly one line, in call order.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "Resources: 'Tables/Rewards' is a RewardTable, not a StoryRecord",
                               "Resources: 'Tables/Rewards' is a RewardTable, not a Prefab",
                           }));
}

TEST_F(AssetTest, PathsNeverLeaveTheContentRoot) {
    // A real file just outside the root must stay out of reach.
    Write("secret.json", R"({"type": "StoryRecord"})");
    Write("root/Tables/Chapter.json", R"({"type": "StoryRecord"})");
    Resources::SetContentRoot(content_.path() / "root");
    // The third path enters a real folder before climbing out, so checking the first path element
    // would not be enough. The fourth would name an existing file if a backslash counted as a
    // separator, and is refused all the same.
    for (const char* path : {"../secret", "/etc/passwd", "Tables/../../secret", "Tables\\Chapter", ""}) {
        SCOPED_TRACE(path);
        Log::Capture log;
        EXPECT_EQ(Resources::Load<StoryRecord>(path), nullptr);
        EXPECT_TRUE(log.Contains(
            fmt::format("Resources: '{}' is not a content path (relative, inside the content folder)", path)));
        EXPECT_FALSE(Resources::Exists(path));
    }
    // The same root does serve a plain path, so the refusals above come from the paths and not
    // from a badly set root.
    EXPECT_TRUE(Resources::Load<StoryRecord>("Tables/Chapter"));
}

TEST_F(AssetTest, LoadAllFindsEveryMatchingAssetInPathOrder) {
    // b is written before a, so the expected 1, 2, 3 cannot come from the order of writing.
    Write("Tables/b.json", R"({"type": "StoryRecord", "chapter": 2})");
    Write("Tables/a.json", R"({"type": "StoryRecord", "chapter": 1})");
    Write("Tables/sub/c.json", R"({"type": "StoryRecord", "chapter": 3})");
    Write("Tables/r.json", R"({"type": "RewardTable"})");
    Write("Tables/p.json", R"({"name": "NotARecord"})");
    Write("Other/d.json", R"({"type": "StoryRecord", "chapter": 4})");

    std::vector<int> chapters;
    for (const auto& s : Resources::LoadAll<StoryRecord>("Tables")) chapters.push_back(s->chapter);
    EXPECT_EQ(chapters, (std::vector<int>{1, 2, 3}));
    // The four are a, b, sub/c and r: asking for the base class also takes in the RewardTable. The
    // file without a type is a prefab and is counted below.
    EXPECT_EQ(Resources::LoadAll<DataRecord>("Tables").size(), 4u);
    EXPECT_EQ(Resources::LoadAll<Prefab>("Tables").size(), 1u);
}

TEST_F(AssetTest, LoadersAreChosenByExtensionAndRequestedType) {
    auto reads = std::make_shared<int>(0);  // the loader outlives this test
    Resources::RegisterLoader<TextAsset>(".txt", [reads](const Resources::Request& r) -> std::shared_ptr<Asset> {
        ++*reads;
        auto a = std::make_shared<TextAsset>();
        a->text = FileUtil::ReadFile(r.file).value_or("");
        return a;
    });
    Write("notes.txt", "hello");
    Write("both.txt", "text side");
    Write("both.json", R"({"type": "StoryRecord", "chapter": 5})");

    auto notes = Resources::Load<TextAsset>("notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->text, "hello");
    EXPECT_EQ(Resources::Load<TextAsset>("notes"), notes);
    // Two loads but one run of the loader: the second was answered from the cache.
    EXPECT_EQ(*reads, 1);
    // One path can stand for two assets. The requested class picks the file, so the text loaded
    // first must not be handed out for the record asked for next.
    EXPECT_EQ(Resources::Load<TextAsset>("both")->text, "text side");
    EXPECT_EQ(Resources::Load<StoryRecord>("both")->chapter, 5);
    EXPECT_EQ(Resources::Find("both"), content_.path() / "both.json");  // the first registered extension

    Log::Capture log;
    EXPECT_EQ(Resources::Load<StoryRecord>("notes"), nullptr);  // a .txt is no record
    EXPECT_TRUE(log.ContainsPart("Resources: missing asset 'notes' (no .json file"));
}

TEST_F(AssetTest, APrefabMayHoldItselfAsAnAssetField) {
    // The prefab names itself, so resolving the field must end at the asset being loaded instead
    // of loading it again without end.
    Write("Spawner.json", R"({"components": [{"type": "Probe", "spawn": "Spawner"}]})");
    auto prefab = Resources::Load<Prefab>("Spawner");
    ASSERT_TRUE(prefab);
    GameObject* go = Instantiate(prefab);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Probe>()->spawn, prefab);
}

TEST_F(AssetTest, ReadTextStaysInsideTheRoot) {
    Write("data/table.json", "{\"a\": 1}");
    EXPECT_EQ(Resources::ReadText("data/table.json"), "{\"a\": 1}");
    Log::Capture log;
    // A file that is merely absent could give nullopt too; the log line shows that the path itself
    // was refused.
    EXPECT_EQ(Resources::ReadText("../data/table.json"), std::nullopt);
    EXPECT_TRUE(log.Contains("Resources: '../data/table.json' is not a content path"));
}

TEST(FindContentRootTest, PrefersOverrideThenBesideTheProgramThenInstalledThenSource) {
    TempContent tmp;
    const fs::path bin = tmp.path() / "bin";
    fs::create_directories(bin);
    const std::string argv0 = (bin / "wardrobe-tales").string();
    auto found = [&](const std::optional<fs::path>& override = std::nullopt) {
        return FindContentRoot(argv0, override).value_or("none");
    };

    // The folders are created from the lowest rank to the highest, each after the check before it.
    // Every new result thus beats candidates that still exist; creating them all first would test
    // the top rank alone.
    EXPECT_EQ(found(), fs::weakly_canonical(WT_SOURCE_CONTENT_DIR));
    fs::create_directories(tmp.path() / "share" / "wardrobe-tales" / "content");
    EXPECT_EQ(found(), fs::weakly_canonical(tmp.path() / "share" / "wardrobe-tales" / "content"));
    fs::create_directories(bin / "content");
    EXPECT_EQ(found(), fs::weakly_canonical(bin / "content"));
    fs::create_directories(tmp.path() / "mine");
    EXPECT_EQ(found(tmp.path() / "mine"), fs::weakly_canonical(tmp.path() / "mine"));

    Log::Capture log;
    // An override that does not exist ends the search with nothing, although bin/content is there
    // to fall back on.
    EXPECT_EQ(FindContentRoot(argv0, tmp.path() / "absent"), std::nullopt);
    EXPECT_TRUE(log.ContainsPart("--content-dir"));
}

}  // namespace
}  // namespace eng::test
