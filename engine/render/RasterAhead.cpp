/*
 * Draws SVG pictures on background workers before they are needed, within a shared byte budget.
 * Start reserves the bytes and posts a job; Run moves the task from Queued through Running to
 * Done, and Take collects the picture or draws it itself if no worker has begun. Take, Cancel and
 * DropExpired close a task and give its bytes back. Each task's state is guarded by its own mutex,
 * while the budget is a global atomic.
 */
#include "engine/render/RasterAhead.h"

#include "engine/core/BackgroundJobs.h"
#include "engine/render/SvgImage.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace eng {

namespace {

std::atomic<std::size_t> g_pending{0};
std::atomic<bool> g_enabled{true};

// Every task not yet claimed, for DropExpired.
std::mutex g_liveMutex;
// Callers hold g_liveMutex. The weak pointers do not keep tasks alive; dead entries are swept by
// Start and DropExpired.
std::vector<std::weak_ptr<RasterAhead>>& Live() {
    static auto* live = new std::vector<std::weak_ptr<RasterAhead>>();  // outlives the workers at exit
    return *live;
}

std::size_t BytesOf(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }

}  // namespace

RasterAhead::RasterAhead(std::shared_ptr<const SvgImage> svg, int width, int height, std::uint64_t expires)
    : svg_(std::move(svg)), width_(width), height_(height), expires_(expires) {}

RasterAhead::~RasterAhead() {
    std::lock_guard lock(mutex_);
    Release();
}

std::shared_ptr<RasterAhead> RasterAhead::Start(std::shared_ptr<const SvgImage> svg, int width, int height,
                                                std::uint64_t expiresAtFrame) {
    if (!g_enabled || !svg || width < 1 || height < 1 || width > SvgImage::kMaxSide || height > SvgImage::kMaxSide)
        return nullptr;
    const std::size_t bytes = BytesOf(width, height);
    std::size_t pending = g_pending.load();
    // A failed exchange reloads pending, so the budget is checked again against the fresh total
    // and two threads cannot both claim the last bytes. A 100 x 50 picture reserves 20,000.
    do {
        if (pending + bytes > kBudgetBytes) return nullptr;
    } while (!g_pending.compare_exchange_weak(pending, pending + bytes));
    std::shared_ptr<RasterAhead> task(new RasterAhead(std::move(svg), width, height, expiresAtFrame));
    {
        std::lock_guard lock(g_liveMutex);
        auto& live = Live();
        std::erase_if(live, [](const std::weak_ptr<RasterAhead>& w) { return w.expired(); });
        live.push_back(task);
    }
    // The job's own reference keeps the task alive until it has run, even if the caller lets go.
    BackgroundJobs::Post([task] { task->Run(); });
    return task;
}

// Called with mutex_ held. The flag ensures the bytes are subtracted once, though Take, Cancel and
// the destructor may all come here.
void RasterAhead::Release() {
    if (!counted_) return;
    counted_ = false;
    g_pending -= BytesOf(width_, height_);
}

void RasterAhead::Run() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Queued) return;
        state_ = State::Running;
    }
    // Drawn without the lock, so ready, closed and Cancel do not wait for the drawing.
    auto img = svg_->Rasterize(width_, height_);
    {
        std::lock_guard lock(mutex_);
        // Cancelled meanwhile: nobody wants the picture.
        if (state_ == State::Running) {
            result_ = std::move(img);
            state_ = State::Done;
        }
    }
    done_.notify_all();
}

bool RasterAhead::ready() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Done;
}

bool RasterAhead::closed() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Closed;
}

// Waits if a worker is already drawing. Once the task is closed, a further call returns nothing.
std::optional<PixelImage> RasterAhead::Take() {
    std::unique_lock lock(mutex_);
    if (state_ == State::Queued) {
        // No worker has come to it: drawn here, and the queued job finds it closed.
        state_ = State::Closed;
        Release();
        lock.unlock();
        return svg_->Rasterize(width_, height_);
    }
    done_.wait(lock, [&] { return state_ != State::Running; });
    std::optional<PixelImage> out = std::move(result_);
    // A moved-from optional still counts as holding a value, so it is emptied explicitly.
    result_.reset();
    state_ = State::Closed;
    Release();
    return out;
}

void RasterAhead::Cancel() {
    std::lock_guard lock(mutex_);
    result_.reset();
    // A running job finishes and finds the task closed.
    state_ = State::Closed;
    Release();
}

void RasterAhead::DropExpired(std::uint64_t frame) {
    std::vector<std::shared_ptr<RasterAhead>> expired;
    {
        std::lock_guard lock(g_liveMutex);
        auto& live = Live();
        std::erase_if(live, [&](const std::weak_ptr<RasterAhead>& w) {
            auto task = w.lock();
            if (!task) return true;
            // A task expiring at frame 120 survives a call with 119 and is cancelled by one with
            // 120.
            if (task->expires_ > frame) return false;
            expired.push_back(std::move(task));
            return true;
        });
    }
    // Cancelled after g_liveMutex is released, so Start is not held up by the tasks' own locks.
    for (const auto& task : expired) task->Cancel();
}

std::size_t RasterAhead::pendingBytes() { return g_pending.load(); }

void RasterAhead::SetEnabled(bool on) { g_enabled = on; }

bool RasterAhead::enabled() { return g_enabled; }

}  // namespace eng
