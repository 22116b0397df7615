#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenState.h"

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
        P* p;
        if constexpr (sizeof(P) <= detail::kInlinePluginSize && alignof(P) <= alignof(std::max_align_t)) {
            p = ::new (static_cast<void*>(r.storage)) P(std::forward<A>(args)...);
            r.pluginInline = true;
        } else {
            p = new P(std::forward<A>(args)...);
            r.pluginInline = false;
        }
        r.plugin = p;
        detail::TweenState& s = StateOf(index);
        s.plugin = true;
        if constexpr (requires { p->Bind(s); }) p->Bind(s);
        return HandleOf(index);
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
    static constexpr std::uint32_t kStateBlockBits = 9;
    static constexpr std::uint32_t kStateBlockSize = 1u << kStateBlockBits;
    struct StateBlock {
        std::array<detail::TweenState, kStateBlockSize> states;
    };
    // Keeps dead records, and the states where they are, until no tween code is on the stack.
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
    detail::TweenState& State(std::uint32_t position) {
        return stateBlocks_[position >> kStateBlockBits]->states[position & (kStateBlockSize - 1)];
    }
    const detail::TweenState& State(std::uint32_t position) const {
        return stateBlocks_[position >> kStateBlockBits]->states[position & (kStateBlockSize - 1)];
    }
    detail::TweenState& StateOf(std::uint32_t index) { return State(stateOf_[index]); }
    const detail::TweenState& StateOf(std::uint32_t index) const { return State(stateOf_[index]); }
    detail::TweenRecord& RecordOf(const detail::TweenState& s) { return At(s.slot); }
    const detail::TweenRecord& RecordOf(const detail::TweenState& s) const { return At(s.slot); }
    // The state of a live record, or null.
    detail::TweenState* Get(std::uint32_t index, std::uint32_t generation);
    Tween HandleOf(std::uint32_t index) const;

    std::uint32_t Allocate(float duration, Object* target);
    void Release(std::uint32_t index);
    void FlushReleases();
    // Packs the states of released records away once there are enough of them.
    void MaybeCompact();
    void Compact();

    // The playhead. `object`, when not null, is what the state's write function is given, its
    // watched object having been found alive since the last user code ran.
    void Advance(detail::TweenState& s, double dt);
    void SetElapsed(detail::TweenState& s, double elapsed, bool fire);
    void MoveTo(detail::TweenState& s, double position, bool fire, void* object = nullptr);
    void ApplyTweener(detail::TweenState& s, int loop, double local, bool atEnd, void* object = nullptr);
    void MoveSequence(detail::TweenState& s, double oldPosition, int oldCompleted, int loop, double local, bool fire);
    void SeekSequence(detail::TweenState& s, double to, bool fire);
    double SequenceTime(const detail::TweenState& s, int loop, double local) const;
    float Eased(const detail::TweenState& s, double t) const;
    void Setup(detail::TweenState& s);
    void ResetToStart(detail::TweenState& s);
    bool TargetGone(const detail::TweenState& s) const;
    void Call(detail::TweenState& s, std::function<void()> detail::TweenRecord::*callback);
    void CallItem(const std::function<void()>& fn);
    const detail::TweenState* RootOf(const detail::TweenState& s) const;
    static int EffectiveLoops(const detail::TweenState& s);
    static double TotalLength(const detail::TweenState& s);

    // What the handles do.
    void DoKill(detail::TweenState& s, bool complete);
    void KillNow(detail::TweenState& s);
    void DoComplete(detail::TweenState& s);
    void DoGoto(detail::TweenState& s, double position, bool andPlay);
    void DoRewind(detail::TweenState& s);
    void DoRestart(detail::TweenState& s, bool includeDelay);
    void DoFrom(detail::TweenState& s, const TweenValue* value, bool relative);
    void DoSetTarget(detail::TweenState& s, Object* target);

    void AddTween(detail::TweenState& seq, const Tween& tween, detail::SequencePlace place, double at,
                  const char* what);
    void AddCallback(detail::TweenState& seq, std::function<void()> fn, detail::SequencePlace place, double at,
                     const char* what);
    void AddInterval(detail::TweenState& seq, double seconds, bool prepend, const char* what);
    void InsertItem(detail::TweenState& seq, detail::SequenceItem item, bool first);
    void ShiftSequence(detail::TweenState& seq, double by);
    bool SequenceLocked(const detail::TweenState& seq, const char* what) const;

    template <class F>
    int ForEachTopLevel(Object* target, F&& f);

    Engine* engine_ = nullptr;
    int hook_ = 0;
    std::uint32_t serial_ = 0;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::uint32_t used_ = 0;  // records ever handed out (high-water mark)
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> stateOf_;  // a live record's state
    // Every tween's state in creation order, the pass's stream; fixed blocks, so appending
    // during a pass moves nothing.
    std::vector<std::unique_ptr<StateBlock>> stateBlocks_;
    std::uint32_t states_ = 0;
    std::uint32_t released_ = 0;  // states of released records not yet packed away
    std::vector<std::uint32_t> pendingRelease_;
    int depth_ = 0;
    bool releasing_ = false;
    bool closing_ = false;
};

}  // namespace eng
