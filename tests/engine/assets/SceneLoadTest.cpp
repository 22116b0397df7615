/*
 * Runs scene loads from the build list to the live objects, including scenes that fail. A load has
 * two halves: Prepare reads and parses files on a worker thread, and Activate builds the objects
 * from what was read. The tests rewrite files between the halves to show which half did the
 * reading. Loading by index needs LoadBuildList first, and an asynchronous load moves on only
 * while frames run, which is what Finish provides.
 */
#include "engine/assets/ContentErrors.h"
#include "engine/assets/ContentReferences.h"
#include "engine/assets/ContentSceneLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/assets/AssetTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace eng::test {
namespace {

// Supplies a small content folder with two good scenes and two bad ones, and hooks the content
// loader into the engine's scene manager.
class SceneLoadTest : public AssetTest {
protected:
    SceneLoadTest() {
        Write("scenes/build.json", R"([
            {"index": 0, "name": "First", "path": "scenes/First"},
            {"index": 1, "name": "Second", "path": "scenes/Second"},
            {"index": 2, "name": "Broken", "path": "scenes/Broken"},
            {"index": 3, "name": "Garbled", "path": "scenes/Garbled"}
        ])");
        // A refers to an object listed after it in a separate root, so the reference can be
        // resolved only once both objects exist.
        Write("scenes/First.json", R"({"objects": [
            {"name": "A", "components": [{"type": "Probe", "target": {"ref": "b"}}]},
            {"name": "B", "id": "b"}
        ]})");
        Write("scenes/Second.json", R"({"objects": [{"name": "C"}, {"prefab": "Sets/Lamp"}]})");
        // The first object is valid and the second is not. A loader that built objects as it
        // checked them would leave D behind.
        Write("scenes/Broken.json", R"({"objects": [{"name": "D"}, {"components": [{"type": "Nope"}]}]})");
        // The text stops inside the array, so this one already fails at parsing, before its
        // content can be checked.
        Write("scenes/Garbled.json", R"({"objects": [)");
        Write("Sets/Lamp.json", R"({"name": "Lamp", "components": [{"type": "Probe"}]})");
        engine_.scenes().SetLoader(&loader_);
    }

    // Frames until the load reports done; the worker thread is given time between frames.
    bool Finish(const std::shared_ptr<AsyncOperation>& op) {
        // The bound turns a load that never finishes into a failed assertion instead of a hang.
        // With a pause of at least 1 ms after each unfinished frame, the worker gets five seconds
        // or more.
        for (int frame = 0; frame < 5000 && !op->isDone(); ++frame) {
            engine_.Frame();
            if (!op->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return op->isDone();
    }

    ContentSceneLoader loader_;
};

TEST_F(SceneLoadTest, LoadsAsynchronouslyReplacingAllButKeptObjects) {
    ASSERT_TRUE(ContentSceneLoader::LoadBuildList());
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);

    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // Held through Ref because it tests false once the object is destroyed; a raw pointer could
    // not be asked that after the load.
    Ref<GameObject> before = GameObject::Create("Before");

    auto op = SceneManager::LoadSceneAsync(0);
    ASSERT_TRUE(Finish(op));
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    EXPECT_FALSE(before);
    GameObject* a = GameObject::Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "A");
    // The probe's targetAtAwake keeps what the reference held when Awake ran, so a link made any
    // later would fail here.
    EXPECT_EQ(a->GetComponent<Probe>()->targetAtAwake, GameObject::Find("B"));  // across roots, before Awake

    op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(Finish(op));
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_NE(GameObject::Find("C"), nullptr);
    ASSERT_NE(GameObject::Find("Lamp"), nullptr);  // scene objects keep their names
    EXPECT_TRUE(GameObject::Find("Lamp")->GetComponent<Probe>()->awoke);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
}

// The loading thread finds what a scene names, nested prefabs and records included, and parses it;
// the build uses those documents (here the file changes between the two and the build still sees
// what was read), and nothing of it stays offered once the scene's first frame is over.
TEST_F(SceneLoadTest, TheBuildUsesWhatTheLoadingThreadRead) {
    Write("Sets/Shelf.json", R"({"name": "Shelf", "children": [{"prefab": "Sets/Lamp"}],
                                 "components": [{"type": "Probe", "label": "not a path"}]})");
    // "Sets/Nothing" looks like a content path but has no file. It is a plain name, and preparing
    // and building the scene must succeed regardless.
    Write("scenes/Third.json", R"({"objects": [{"prefab": "Sets/Shelf"}, {"name": "Sets/Nothing"}]})");
    const auto named = ContentReferences::Collect(
        content_.path(), nlohmann::ordered_json::parse(R"({"objects": [{"prefab": "Sets/Shelf"}]})"), {});
    std::vector<std::string> paths;
    for (const auto& f : named) paths.push_back(f.path);
    // Lamp is named in Shelf's file and not in the document passed in, so the search follows
    // references from file to file. The label in Shelf adds no entry.
    EXPECT_EQ(paths, (std::vector<std::string>{"Sets/Shelf.json", "Sets/Lamp.json"}));

    std::shared_ptr<void> prepared;
    // Joining at once guarantees that the reading is over before Lamp.json is rewritten below. The
    // scene is passed in directly, so this test needs no build list.
    std::thread([&] { prepared = loader_.Prepare({5, "Third", "scenes/Third"}); }).join();
    ASSERT_TRUE(prepared);
    Write("Sets/Lamp.json", R"({"name": "Changed"})");
    ASSERT_TRUE(loader_.Activate({5, "Third", "scenes/Third"}, prepared));
    EXPECT_NE(GameObject::Find("Shelf"), nullptr);
    // The file now says "Changed"; finding Lamp means the build took the document parsed earlier.
    GameObject* lamp = GameObject::Find("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(lamp->GetComponent<Probe>()->awoke);
    // Still offered to the scene's first frame (whose Start calls load by name), then dropped.
    engine_.Frame();
    Resources::UnloadUnused();
    // Two offers remain, as many as the files collected above. Unloading comes before both counts,
    // so it must not take away what the first frame may still ask for.
    EXPECT_EQ(Resources::offeredCount(), 2u);
    engine_.Frame();
    Resources::UnloadUnused();
    EXPECT_EQ(Resources::offeredCount(), 0u);
}

// A scene prepared ahead is taken over by its load: what the loading thread read then is built.
TEST_F(SceneLoadTest, APreparedAheadSceneIsTakenOverByItsLoad) {
    ASSERT_TRUE(ContentSceneLoader::LoadBuildList());
    engine_.scenes().PrepareAhead(1);
    // Without this wait the rewrite below would race with the worker, and either version of the
    // lamp could be read.
    engine_.scenes().WaitForPending();
    Write("Sets/Lamp.json", R"({"name": "Changed"})");
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(Finish(op));
    EXPECT_TRUE(op->succeeded());
    EXPECT_NE(GameObject::Find("Lamp"), nullptr);
    EXPECT_EQ(GameObject::Find("Changed"), nullptr);
}

TEST_F(SceneLoadTest, BrokenScenesLogAndBuildNothing) {
    ASSERT_TRUE(ContentSceneLoader::LoadBuildList());
    // Loads a good scene first, so that there is something to keep or to lose when the next loads
    // fail.
    ASSERT_TRUE(Finish(SceneManager::LoadSceneAsync(0)));

    // Unparsable: the current scene stays.
    Log::Capture log;
    auto op = SceneManager::LoadSceneAsync(3);
    ASSERT_TRUE(Finish(op));
    EXPECT_FALSE(op->succeeded());
    EXPECT_TRUE(log.ContainsPart("scenes/Garbled.json: parse error at line 1"));
    // Parsing fails before the old scene is given up, so its objects are still there.
    EXPECT_NE(GameObject::Find("A"), nullptr);

    // Parsed but wrong: nothing of it is built.
    op = SceneManager::LoadSceneAsync(2);
    ASSERT_TRUE(Finish(op));
    EXPECT_FALSE(op->succeeded());
    EXPECT_TRUE(log.Contains("scenes/Broken.json: /objects/1/components/0/type: unknown component type 'Nope'"));
    engine_.Frame();
    // Neither D from the broken scene nor A and B from the first one are left. Unlike a parse
    // error, this failure comes after the old scene has been let go.
    EXPECT_EQ(LiveRoots(), 0u);
}

TEST_F(SceneLoadTest, BuildListErrorsNameTheEntry) {
    Write("scenes/build.json", R"([
        {"index": 0, "name": "Load", "path": "scenes/Load"},
        {"index": 0, "name": "Main", "path": "scenes/Main", "extra": true},
        {"index": 2, "name": "Away", "path": "../outside"}
    ])");
    ContentErrors errors;
    // One pass reports the faults of both bad entries instead of stopping at the first, and the
    // sound entry 0 does not save the list: the result is empty as a whole.
    EXPECT_EQ(ContentSceneLoader::ReadBuildList(content_.path(), errors), std::nullopt);
    EXPECT_EQ(errors.lines(), (std::vector<std::string>{
                                  "scenes/build.json: /1/extra: unknown field",
                                  "scenes/build.json: /1/index: duplicate build index 0",
                                  "scenes/build.json: /2/path: expected a content path (\"scenes/Main\")",
                              }));
    Log::Capture log;
    EXPECT_FALSE(ContentSceneLoader::LoadBuildList());
    EXPECT_TRUE(log.Contains("The scene list was not loaded; no scene can be loaded by index"));
}

}  // namespace
}  // namespace eng::test
