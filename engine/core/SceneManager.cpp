/*
 * Scene loads pass through a queue: LoadAsync adds a request, Begin hands the reading and parsing
 * to a worker thread, and Poll later swaps the finished scene in on the calling thread.
 * Preparation started early by PrepareAhead sits in a map by build index until Begin claims it.
 * Callers follow a load through the shared AsyncOperation, whose progress steps from 0.1 to 0.9 to
 * 1.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>

namespace eng {

std::shared_ptr<AsyncOperation> SceneSystem::LoadAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    const SceneInfo* info = nullptr;
    for (const SceneInfo& s : scenes_) {
        if (s.buildIndex == buildIndex) info = &s;
    }
    // The operation comes back already done with succeeded() false, so a caller waiting on
    // isDone() does not hang.
    if (!info || !loader_) {
        Log::Error("Scene with build index {} is not in the build list", buildIndex);
        op->done_ = true;
        op->progress_ = 1;
        return op;
    }
    Pending p;
    p.scene = *info;
    p.op = op;
    queue_.push_back(std::move(p));
    if (queue_.size() == 1) Begin(queue_.front());
    return op;
}

void SceneSystem::PrepareAhead(int buildIndex) {
    const auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.buildIndex == buildIndex; });
    if (it == scenes_.end() || !loader_ || ahead_.contains(buildIndex)) return;
    // The task captures copies of the loader pointer and the scene, so the worker never reads this
    // object's members.
    SceneLoader* loader = loader_;
    SceneInfo scene = *it;
    loader->WillPrepare(scene);
    ahead_[buildIndex] = std::async(std::launch::async, [loader, scene] { return loader->Prepare(scene); });
}

void SceneSystem::Begin(Pending& p) {
    p.started = true;
    p.op->progress_ = 0.1f;
    // WillPrepare already ran for this scene when PrepareAhead started it, so only the future is
    // taken over.
    if (auto it = ahead_.find(p.scene.buildIndex); it != ahead_.end()) {
        p.prepared = std::move(it->second);
        ahead_.erase(it);
        return;
    }
    SceneLoader* loader = loader_;
    SceneInfo scene = p.scene;
    loader->WillPrepare(scene);
    p.prepared = std::async(std::launch::async, [loader, scene] { return loader->Prepare(scene); });
}

void SceneSystem::Poll() {
    if (queue_.empty()) return;
    Pending& p = queue_.front();
    if (!p.started) Begin(p);
    // On a fixed clock the frame a load lands on must not depend on thread timing.
    if (Engine::Current().clock().IsFixed()) p.prepared.wait();
    if (p.prepared.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    p.op->progress_ = 0.9f;
    // The prepared result stays in its future and is checked again at the next Poll; requests
    // behind it wait as well.
    if (!p.op->allowSceneActivation) return;

    // The entry leaves the queue before any callback runs, because a LoadAsync made from one could
    // reallocate the vector and leave p dangling.
    Pending done = std::move(queue_.front());
    queue_.erase(queue_.begin());
    std::shared_ptr<void> prepared;
    try {
        // get() rethrows here whatever Prepare threw on the worker; prepared then stays null and
        // the current scene is kept.
        prepared = done.prepared.get();
    } catch (const std::exception& e) {
        Log::Error("Loading scene {} failed: {}", done.scene.path, e.what());
    }
    bool ok = false;
    if (prepared) {
        Engine& engine = Engine::Current();
        World& world = engine.world();
        const int old = world.activeScene();
        // The old objects are destroyed and freed before the new handle is set, so roots created
        // by Activate carry a handle that DestroyScene(old) never matched.
        world.DestroyScene(old);
        world.FlushDestroyed(engine.time().time);
        world.SetActiveScene(++handleCounter_);
        active_ = done.scene;
        ok = loader_->Activate(done.scene, prepared);
        for (auto& fn : sceneLoaded) fn(active_);
    } else {
        Log::Error("Scene {} could not be prepared; the current scene stays", done.scene.path);
    }
    done.op->succeeded_ = ok;
    done.op->done_ = true;
    done.op->progress_ = 1;
    if (!queue_.empty()) Begin(queue_.front());
}

void SceneSystem::WaitForPending() {
    for (Pending& p : queue_) {
        if (p.started && p.prepared.valid()) p.prepared.wait();
    }
    for (auto& [index, prepared] : ahead_) {
        if (prepared.valid()) prepared.wait();
    }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Engine::Current().scenes().LoadAsync(buildIndex);
}

void SceneManager::LoadScene(int buildIndex) { Engine::Current().scenes().LoadAsync(buildIndex); }

const SceneInfo& SceneManager::GetActiveScene() { return Engine::Current().scenes().activeScene(); }

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Engine::Current().scenes().buildList().size());
}

}  // namespace eng
