#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
    std::string path;  // content path of the scene file
};

// Builds a scene's objects. Prepare may run on a worker thread and must not touch engine state
// (read and parse files only); Activate runs on the main thread.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    // On the main thread just before Prepare starts: the moment to note what only the main thread
    // can know (the player's progress, say) for Prepare to use.
    virtual void WillPrepare(const SceneInfo&) {}
    virtual std::shared_ptr<void> Prepare(const SceneInfo& scene) = 0;
    virtual bool Activate(const SceneInfo& scene, std::shared_ptr<void> prepared) = 0;
};

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    bool succeeded() const { return succeeded_; }
    // While false, a prepared scene waits before replacing the current one.
    bool allowSceneActivation = true;

private:
    friend class SceneSystem;
    bool done_ = false;
    bool succeeded_ = false;
    float progress_ = 0;
};

// The engine's scene list and loads; one load at a time, later requests queue. On a fixed-step
// clock a load lands at the end of the frame it was asked for, so runs replay exactly.
class SceneSystem {
public:
    void SetBuildList(std::vector<SceneInfo> scenes) { scenes_ = std::move(scenes); }
    const std::vector<SceneInfo>& buildList() const { return scenes_; }
    void SetLoader(SceneLoader* loader) { loader_ = loader; }
    std::shared_ptr<AsyncOperation> LoadAsync(int buildIndex);
    // Starts preparing a scene that will be asked for soon, so its loading thread has a head
    // start; the next LoadAsync of it takes over what was started (the files as they were then).
    void PrepareAhead(int buildIndex);
    const SceneInfo& activeScene() const { return active_; }
    // Called by the engine at the end of every frame.
    void Poll();
    bool loading() const { return !queue_.empty(); }
    // Blocks until a running prepare step has finished (its loader may be about to go).
    void WaitForPending();
    // Called after a scene has replaced the previous one.
    std::vector<std::function<void(const SceneInfo&)>> sceneLoaded;

private:
    struct Pending {
        SceneInfo scene;
        std::shared_ptr<AsyncOperation> op;
        std::future<std::shared_ptr<void>> prepared;
        bool started = false;
    };
    void Begin(Pending& p);
    std::vector<SceneInfo> scenes_;
    SceneLoader* loader_ = nullptr;
    SceneInfo active_;
    std::vector<Pending> queue_;
    std::map<int, std::future<std::shared_ptr<void>>> ahead_;
    int handleCounter_ = 0;
};

// Static front for game code.
class SceneManager {
public:
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static void LoadScene(int buildIndex);
    static const SceneInfo& GetActiveScene();
    static int sceneCountInBuildSettings();
};

}  // namespace eng
