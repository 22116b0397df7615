/*
 * Drives a running game: Frame reads the clock, updates the time state and runs the phases in a
 * fixed order. The free functions reach their engine through g_current, a process-wide pointer, so
 * Frame and the destructor point it at their own engine while they work and then put a suitable
 * value back. RunFrames and RunFor repeat Frame and check for a quit request between frames.
 */
#include "engine/core/Engine.h"

#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <chrono>
#include <exception>

namespace eng {

namespace {
Engine* g_current = nullptr;

double RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    static std::uint64_t counter = 0;
    id_ = ++counter;
    previous_ = g_current;
    g_current = this;
    startReal_ = RealSeconds();
    MainThread::SetMainThread(std::this_thread::get_id());
}

Engine::~Engine() {
    Engine* saved = g_current;
    // Code that runs during teardown and asks for the current engine must get this one, even if
    // another is current.
    g_current = this;
    scenes_.WaitForPending();
    routines_.StopEverything();
    // Services go newest first, while the world still exists.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    world_.Clear();
    // If this engine was current, the one that was current before it was made takes over;
    // otherwise the current engine stays.
    g_current = saved == this ? previous_ : saved;
}

Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("No engine is running");
        std::terminate();
    }
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

int Engine::AddHook(FramePhase phase, Hook hook) {
    hooks_.push_back({nextHook_, phase, std::make_shared<Hook>(std::move(hook))});
    return nextHook_++;
}

void Engine::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const HookEntry& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
    // Indexing survives a reallocation of hooks_; a hook added for this phase during the pass also
    // runs in it.
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase) continue;
        // The copy keeps the callable alive even if the hook removes itself while running.
        std::shared_ptr<Hook> fn = hooks_[i].fn;  // a hook may add or remove hooks
        try {
            (*fn)();
        } catch (const std::exception& e) {
            Log::Error("Exception in a frame hook: {}", e.what());
        }
    }
}

void Engine::Frame() {
    Engine* saved = g_current;
    g_current = this;

    const double dt = clock_->Tick();
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    // Only the scaled values follow timeScale: a 0.02 s tick at scale 0.5 adds 0.01 to time and
    // 0.02 to unscaledTime.
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    time_.inEndOfFrame = false;

    // Read once, so a SetProfile call during the frame takes effect from the next one. The old
    // profile must outlive this frame.
    FrameProfile* const profile = profile_;
    const auto mark = [profile](int phase) {
        if (profile) profile->EndPhase(static_cast<FrameProfile::Phase>(phase));
    };
    if (profile) profile->BeginFrame(time_.frameCount);
    RunHooks(FramePhase::Input);
    mark(FrameProfile::Input);
    MainThread::Drain();
    mark(FrameProfile::MainQueue);
    world_.RunStarts();
    world_.RunUpdates();
    mark(FrameProfile::Update);
    routines_.RunTimed();
    mark(FrameProfile::Routines);
    RunHooks(FramePhase::Tweens);
    mark(FrameProfile::Tweens);
    world_.RunLateUpdates();
    mark(FrameProfile::LateUpdate);
    time_.inEndOfFrame = true;
    routines_.RunEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    mark(FrameProfile::EndOfFrame);
    RunHooks(FramePhase::Render);
    mark(FrameProfile::Render);
    time_.inEndOfFrame = false;
    world_.FlushDestroyed(time_.time);
    mark(FrameProfile::Destroy);
    scenes_.Poll();
    mark(FrameProfile::Scenes);
    if (profile) profile->EndFrame();

    g_current = saved;
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n && !quit_; ++i) Frame();
}

void Engine::RunFor(double seconds) {
    // The small slack absorbs rounding in the summed steps, which could otherwise cost one extra
    // frame.
    const double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end && !quit_) Frame();
}

void Destroy(Object* object) {
    if (Engine* e = Engine::TryCurrent()) e->world().Destroy(object);
}

void Destroy(Object* object, float delaySeconds) {
    if (Engine* e = Engine::TryCurrent()) e->world().Destroy(object, delaySeconds, e->time().time);
}

void DontDestroyOnLoad(GameObject* go) {
    if (Engine* e = Engine::TryCurrent()) e->world().DontDestroyOnLoad(go);
}

}  // namespace eng
