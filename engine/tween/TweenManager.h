#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Engine;
class Sequence;

// Every tween of one engine: Engine::Current().Service<TweenManager>(). It runs in the
// FramePhase::Tweens pass (after routines, before LateUpdate) and advances each playing tween
// by the frame's deltaTime, or unscaledDeltaTime for tweens with SetUpdate(true).
//
// Frame timing: a tween made during frame N first moves in frame N+1's pass, wherever in frame
// N it was made (Update, a routine, a tween callback). So a 1 s tween made in frame N with a
// fixed 0.1 s step ends in frame N+10, the frame in which a routine that began
// `co_await WaitForSeconds(1)` in frame N wakes up.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current engine's manager, made on first use.
    static TweenManager& Current();

    // One tween pass (the engine calls it every frame).
    void Update();

    // A tween of `duration` seconds driven by plugin P(args...); target (may be null) is what
    // Kill(target) matches and whose destruction ends the tween.
    template <class P, class... A>
    Tween Create(float duration, Object* target, A&&... args) {
        const std::uint32_t index = Allocate(duration, target);
        detail::TweenRecord& r = At(index);
        if constexpr (sizeof(P) <= detail::kInlinePluginSize && alignof(P) <= alignof(std::max_align_t)) {
            r.plugin = ::new (static_cast<void*>(r.storage)) P(std::forward<A>(args)...);
            r.pluginInline = true;
        } else {
            r.plugin = new P(std::forward<A>(args)...);
            r.pluginInline = false;
        }
        return Publish(index);
    }
    // A tween that animates nothing: only its time and callbacks.
    Tween CreateEmpty(float duration);
    Sequence CreateSequence();

    int Kill(Object* target, bool complete);
    int Kill(std::string_view id, bool complete);
    int KillAll(bool complete);
    int Complete(Object* target);
    int Pause(Object* target);
    int Play(Object* target);
    bool IsTweening(Object* target, bool playingOnly) const;
    bool IsTweening(std::string_view id, bool playingOnly) const;
    // Tweens and sequences not inside a sequence that are playing (not paused, not complete).
    int TotalPlayingTweens() const;
    // Live tweens and sequences not inside a sequence, playing or not.
    int TotalActiveTweens() const;

private:
    friend class Tween;
    friend class Sequence;

    static constexpr std::uint32_t kBlockBits = 8;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
    struct Block {
        std::array<detail::TweenRecord, kBlockSize> records;
    };
    struct Handle {
        std::uint32_t index;
        std::uint32_t generation;
    };
    // Keeps dead records until no tween code is on the stack.
    class Busy {
    public:
        explicit Busy(TweenManager& m) : m_(m) { ++m_.depth_; }
        ~Busy() {
            if (--m_.depth_ == 0) m_.FlushReleases();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenManager& m_;
    };

    static TweenManager* Find(std::uint32_t serial);

    detail::TweenRecord& At(std::uint32_t index) {
        return blocks_[index >> kBlockBits]->records[index & (kBlockSize - 1)];
    }
    const detail::TweenRecord& At(std::uint32_t index) const {
        return blocks_[index >> kBlockBits]->records[index & (kBlockSize - 1)];
    }
    detail::TweenRecord* Get(std::uint32_t index, std::uint32_t generation);
    Tween HandleOf(std::uint32_t index) const;

    std::uint32_t Allocate(float duration, Object* target);
    Tween Publish(std::uint32_t index);
    void Release(std::uint32_t index);
    void FlushReleases();
    void Compact();

    // The playhead.
    void Advance(detail::TweenRecord& r, double dt);
    void SetElapsed(detail::TweenRecord& r, double elapsed, bool fire);
    void MoveTo(detail::TweenRecord& r, double position, bool fire);
    void ApplyTweener(detail::TweenRecord& r, int loop, double local, bool atEnd);
    void MoveSequence(detail::TweenRecord& r, double oldPosition, int oldCompleted, int loop, double local, bool fire);
    void SeekSequence(detail::TweenRecord& r, double to, bool fire);
    double SequenceTime(const detail::TweenRecord& r, int loop, double local) const;
    float Eased(const detail::TweenRecord& r, double t) const;
    void Setup(detail::TweenRecord& r);
    void ResetToStart(detail::TweenRecord& r);
    bool TargetGone(const detail::TweenRecord& r) const;
    void Call(detail::TweenRecord& r, std::function<void()> detail::TweenRecord::*callback);
    void CallItem(const std::function<void()>& fn);
    const detail::TweenRecord* RootOf(const detail::TweenRecord& r) const;
    static int EffectiveLoops(const detail::TweenRecord& r);
    static double TotalLength(const detail::TweenRecord& r);

    // What the handles do.
    void DoKill(detail::TweenRecord& r, bool complete);
    void KillNow(detail::TweenRecord& r);
    void DoComplete(detail::TweenRecord& r);
    void DoGoto(detail::TweenRecord& r, double position, bool andPlay);
    void DoRewind(detail::TweenRecord& r);
    void DoRestart(detail::TweenRecord& r, bool includeDelay);
    void DoFrom(detail::TweenRecord& r, const TweenValue* value, bool relative);

    void AddTween(detail::TweenRecord& seq, const Tween& tween, detail::SequencePlace place, double at,
                  const char* what);
    void AddCallback(detail::TweenRecord& seq, std::function<void()> fn, detail::SequencePlace place, double at,
                     const char* what);
    void AddInterval(detail::TweenRecord& seq, double seconds, bool prepend, const char* what);
    void InsertItem(detail::TweenRecord& seq, detail::SequenceItem item, bool first);
    void ShiftSequence(detail::TweenRecord& seq, double by);
    static bool SequenceLocked(const detail::TweenRecord& seq, const char* what);

    template <class F>
    int ForEachTopLevel(Object* target, F&& f);

    Engine* engine_ = nullptr;
    int hook_ = 0;
    std::uint32_t serial_ = 0;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::uint32_t used_ = 0;  // records ever handed out (high-water mark)
    std::vector<std::uint32_t> free_;
    std::vector<Handle> active_;  // top-level tweens in creation order
    std::vector<std::uint32_t> pendingRelease_;
    int depth_ = 0;
    bool releasing_ = false;
    bool compact_ = false;
    bool closing_ = false;
};

}  // namespace eng
