#pragma once

#include "engine/render/PixelImage.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace eng {

class SvgImage;

// A drawing rasterized on a worker thread (BackgroundJobs) ahead of the draw that will ask for
// it. The task owns what it needs (the drawing is shared), so the sprite that started it may be
// destroyed while it runs. Unclaimed results count against a memory budget and are dropped once
// they have waited too many frames (DropExpired), so a guess that never comes true costs little.
class RasterAhead {
public:
    // Bytes of pictures started ahead and not yet claimed, at most.
    static constexpr std::size_t kBudgetBytes = std::size_t{48} << 20;
    // How long an unclaimed picture is kept unless the caller says otherwise (10 s at 60 fps).
    static constexpr std::uint64_t kHoldFrames = 600;

    // Starts `width` x `height` on a worker. Null when the budget is spent or the size is not
    // one the drawing can be rasterized at.
    static std::shared_ptr<RasterAhead> Start(std::shared_ptr<const SvgImage> svg, int width, int height,
                                              std::uint64_t expiresAtFrame);
    ~RasterAhead();
    RasterAhead(const RasterAhead&) = delete;
    RasterAhead& operator=(const RasterAhead&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t expiresAtFrame() const { return expires_; }
    // The worker has finished (the picture can be taken without waiting).
    bool ready() const;
    // Cancelled, dropped or taken: nothing more will come of it.
    bool closed() const;
    // The picture, once: waits for a worker that has begun it, draws it here when none has yet.
    // Nothing when it was dropped or the rasterizer failed (the caller rasterizes as usual).
    std::optional<PixelImage> Take();
    // Drops the picture, or the job when no worker has begun it.
    void Cancel();

    // Drops every unclaimed picture whose time has passed (called once a frame by the pipeline).
    static void DropExpired(std::uint64_t frame);
    // Bytes held or reserved by tasks not yet claimed.
    static std::size_t pendingBytes();
    // Off, nothing starts ahead and every rasterization is made where a draw asks for it (on by
    // default; benchmarks compare the two).
    static void SetEnabled(bool on);
    static bool enabled();

private:
    enum class State { Queued, Running, Done, Closed };
    RasterAhead(std::shared_ptr<const SvgImage> svg, int width, int height, std::uint64_t expires);
    void Run();
    void Release();  // gives the bytes back to the budget (once), under mutex_

    std::shared_ptr<const SvgImage> svg_;
    const int width_;
    const int height_;
    const std::uint64_t expires_;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    State state_ = State::Queued;
    std::optional<PixelImage> result_;
    bool counted_ = true;
};

}  // namespace eng
