/*
 * Covers scene changes and the smaller engine services: the main thread queue, random numbers,
 * time and the log. Scenes come from a loader that builds them in code, in two steps: one prepares
 * data that may be refused, the other turns it into objects. The scene test pumps frames until a
 * load reports that it is done, then looks at which root objects are left. The service tests are
 * independent of each other.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"

#include <set>
#include <thread>

using namespace eng;

namespace {

// Builds a scene of one named root per build index, in code.
class CodeLoader : public SceneLoader {
public:
    // A null result means the scene could not be prepared. Otherwise the returned string reaches
    // Activate as an untyped pointer that still knows how to free it.
    std::shared_ptr<void> Prepare(const SceneInfo& s) override {
        if (s.name == "broken") return nullptr;
        return std::make_shared<std::string>(s.name + "-root");
    }
    bool Activate(const SceneInfo&, std::shared_ptr<void> prepared) override {
        // The cast must name the type that Prepare stored, since the void pointer carries no check
        // of its own.
        GameObject::Create(*static_cast<std::string*>(prepared.get()));
        return true;
    }
};

// A set, so comparisons do not depend on the order of the roots; two roots with the same name
// would count as one.
std::set<std::string> RootNames(Engine& e) {
    std::set<std::string> out;
    for (const auto& r : e.world().roots()) out.insert(r->name());
    return out;
}

std::shared_ptr<AsyncOperation> LoadAndWait(Engine& e, int index) {
    auto op = SceneManager::LoadSceneAsync(index);
    // The load moves on as frames run, with short sleeps in between. After 500 rounds the
    // operation is returned even if unfinished, so callers check isDone() themselves.
    for (int i = 0; i < 500 && !op->isDone(); ++i) {
        e.Frame();
        if (!op->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return op;
}

TEST(SceneTest, KeptObjectsSurviveAndTheRestAreReplaced) {
    Engine engine;
    CodeLoader loader;
    engine.scenes().SetBuildList({{0, "load", "scenes/Load"}, {1, "main", "scenes/Main"}, {2, "broken", "x"}});
    engine.scenes().SetLoader(&loader);

    auto op = LoadAndWait(engine, 0);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* kept_child = GameObject::Create("kept-child", keeper->transform());
    DontDestroyOnLoad(kept_child);  // keeps its whole root
    // Neither kept nor below a kept root, so the next load must remove it.
    Ref<GameObject> loose(GameObject::Create("loose"));

    LoadAndWait(engine, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // The previous scene's load-root is gone along with the loose object; keeper stayed because
    // its child was marked.
    EXPECT_EQ(RootNames(engine), (std::set<std::string>{"keeper", "main-root"}));
    EXPECT_FALSE(loose);

    // A scene that fails to prepare leaves the current one in place.
    Log::Capture log;
    auto bad = LoadAndWait(engine, 2);
    EXPECT_TRUE(bad->isDone());
    EXPECT_FALSE(bad->succeeded());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_TRUE(log.ContainsPart("could not be prepared"));
    // No scene has index 9. The operation comes back already finished and failed, without a frame
    // having run.
    auto unknown = SceneManager::LoadSceneAsync(9);
    EXPECT_TRUE(unknown->isDone());
    EXPECT_FALSE(unknown->succeeded());
}

TEST(ServicesTest, MainThreadQueueRunsBeforeUpdate) {
    struct Reader : Behaviour {
        int seen = -1;
        int* value = nullptr;
        void Update() override { seen = *value; }
    };
    Engine engine;
    int value = 0;
    Reader* r = GameObject::Create("r")->AddComponent<Reader>();
    // Set before the first frame because Update reads through this pointer.
    r->value = &value;
    std::thread worker([&] { MainThread::Post([&] { value = 42; }); });
    // Joining ensures that the task is queued before the frame starts. The value is still 0
    // afterwards, so posting only queues the work.
    worker.join();
    EXPECT_EQ(value, 0);
    engine.Frame();
    // The reader copies the value in Update, so seeing 42 means that the queue was emptied earlier
    // in the same frame.
    EXPECT_EQ(r->seen, 42);
}

TEST(ServicesTest, RandomIsSeededAndInRange) {
    Rng a(7), b(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.Range(3, 8);
        ASSERT_EQ(x, b.Range(3, 8));
        ASSERT_GE(x, 3);
        // The integer range leaves out its upper bound, so 7 is the highest result, while the
        // float range below may reach its own.
        ASSERT_LT(x, 8);
        sawMin |= x == 3;
        sawMax |= x == 7;
        const float f = a.Range(-1.0f, 1.0f);
        // The result is dropped; the draw keeps both generators at the same position so that the
        // next integers can be compared.
        b.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    // An empty range returns its bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    Random::InitState(99);
    const int first = Random::Range(0, 1000);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000), first);
}

TEST(ServicesTest, TimeAccumulatesScaledAndUnscaled) {
    Engine engine(std::make_unique<FixedStepClock>(0.25));
    engine.RunFrames(2);
    Time::SetTimeScale(0.5f);
    engine.RunFrames(2);
    // Two frames of 0.25 s and two at half speed, 0.125 s each, make 0.75 s of game time against
    // 1.0 s unscaled. These steps are exact in binary, so no tolerance for drift is needed.
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 0.75);
    EXPECT_DOUBLE_EQ(Time::unscaledTimeAsDouble(), 1.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
    EXPECT_EQ(Time::frameCount(), 4u);
}

TEST(ServicesTest, LogCaptureSeesExactLinesAndRecentKeepsOrder) {
    Log::Capture cap;
    Log::Warning("TW Error: {0} missing", "item");
    Log::Info("second");
    EXPECT_TRUE(cap.Contains("TW Error: item missing"));
    EXPECT_EQ(cap.lines()[0].level, LogLevel::Warning);
    const auto recent = Log::Recent(2);
    // Asserted because the next line reads index 1. The newest line comes last.
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[1], "second");
}

}  // namespace
