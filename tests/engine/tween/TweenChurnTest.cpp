/*
 * Plays 400 frames of random tween actions from a fixed seed, then checks what was counted for
 * each tween. Meddle performs one random action; the test calls it up to three times a frame, and
 * completion and sequence callbacks call it again while tweens are being updated. Track ties a
 * tween to its counters by giving it the same index in lives_ and handles_. The actions come from
 * rng_, while the global random state is seeded separately for the engine's shakes.
 */
#include "engine/core/Random.h"
#include "tests/engine/tween/TweenTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

using test::TweenTest;

// Seeded random play: tweens, sequences and callbacks that make, kill, complete and move
// each other while their targets get destroyed. Each tween must die exactly once, and never
// complete after dying.
class TweenChurnTest : public TweenTest {
protected:
    struct Life {
        int kills = 0;
        int completesAfterKill = 0;
    };

    Tween AnyTween(Transform* t) {
        // The upper bound of an integer Range is excluded, so this draws 0 to 5 and the default
        // takes 5. Some durations can be zero, which brings in tweens that finish at once.
        switch (rng_.Range(0, 6)) {
            case 0: return TweenMove(t, {rng_.Range(-5.0f, 5.0f), 1, 0}, rng_.Range(0.0f, 0.6f));
            case 1: return TweenScale(t, rng_.Range(0.5f, 2.0f), rng_.Range(0.0f, 0.6f));
            case 2: return TweenRotate(t, {0, 0, rng_.Range(0.0f, 720.0f)}, 0.4f, RotateMode::FastBeyond360);
            case 3: return TweenShakePosition(t, 0.3f);
            case 4: return TweenJump(t, {1, 0, 0}, 1, 2, 0.5f);
            default: return Tweening::DelayedCall(rng_.Range(0.0f, 0.3f), [] {});
        }
    }

    Tween Track(Tween t) {
        // An inactive tween would never report a kill and would fail the final count, so it gets
        // no slot.
        if (!t.IsActive()) return t;
        const std::size_t i = lives_.size();
        lives_.push_back({});
        // The callbacks hold an index rather than a reference, because lives_ may reallocate as
        // later tweens are tracked.
        t.OnKill([this, i] { ++lives_[i].kills; }).OnComplete([this, i] {
            if (lives_[i].kills > 0) ++lives_[i].completesAfterKill;
            Meddle();
        });
        handles_.push_back(t);
        return t;
    }

    Transform* AnyTransform() {
        // Adds a transform about one time in eight, and whenever the list is empty, so the index
        // below is always valid.
        if (transforms_.empty() || rng_.Range(0, 8) == 0) transforms_.push_back(NewTransform());
        return transforms_[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(transforms_.size())))];
    }

    Tween AnyHandle() {
        // Handles stay listed after their tween dies, so the actions also hit dead tweens.
        return handles_.empty() ? Tween()
                                : handles_[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(handles_.size())))];
    }

    // What a callback may do.
    void Meddle() {
        // Completing a tween can call back into this function, so nesting stops after three
        // levels. Both ways out restore the depth.
        if (++depth_ > 3) {
            --depth_;
            return;
        }
        switch (rng_.Range(0, 12)) {
            case 0: AnyHandle().Kill(rng_.Range(0, 2) == 0); break;
            case 1: AnyHandle().Complete(); break;
            case 2: AnyHandle().Goto(rng_.Range(0.0f, 1.0f), rng_.Range(0, 2) == 0); break;
            case 3: AnyHandle().Rewind(); break;
            case 4: AnyHandle().Restart(); break;
            case 5: Tweening::Kill(AnyTransform(), rng_.Range(0, 2) == 0); break;
            case 6:
                Track(AnyTween(AnyTransform()).SetLoops(rng_.Range(1, 3), static_cast<LoopType>(rng_.Range(0, 3))));
                break;
            case 7: MakeSequence(); break;
            case 8:
                if (transforms_.size() > 1) {
                    const std::size_t i = static_cast<std::size_t>(rng_.Range(0, static_cast<int>(transforms_.size())));
                    Destroy(transforms_[i]->gameObject());
                    // Dropping the pointer keeps AnyTransform from handing out a destroyed
                    // transform; the size check above leaves at least one in the list.
                    transforms_.erase(transforms_.begin() + static_cast<std::ptrdiff_t>(i));
                }
                break;
            case 9: AnyHandle().Pause(); break;
            case 10: AnyHandle().Play(); break;
            default:
                // About one tween in four stays alive after completing, and only a later kill ends
                // it.
                Track(AnyTween(AnyTransform()).SetDelay(rng_.Range(0.0f, 0.2f)).SetAutoKill(rng_.Range(0, 4) != 0));
                break;
        }
        --depth_;
    }

    void MakeSequence() {
        Sequence s = Tweening::Sequence();
        const int pieces = rng_.Range(1, 5);
        for (int i = 0; i < pieces; ++i) {
            Tween piece = Track(AnyTween(AnyTransform()));
            switch (rng_.Range(0, 5)) {
                case 0: s.Append(piece); break;
                case 1: s.Join(piece); break;
                case 2: s.Insert(rng_.Range(0.0f, 0.5f), piece); break;
                case 3: s.Prepend(piece); break;
                // This piece is left out of the sequence and runs by itself.
                default: s.AppendCallback([this] { Meddle(); }); break;
            }
        }
        if (rng_.Range(0, 3) == 0) s.SetLoops(2, rng_.Range(0, 2) == 0 ? LoopType::Yoyo : LoopType::Restart);
        Track(s);
    }

    Rng rng_{2024};
    std::vector<Life> lives_;
    std::vector<Tween> handles_;
    std::vector<Transform*> transforms_;
    int depth_ = 0;
};

TEST_F(TweenChurnTest, EveryTweenDiesExactlyOnce) {
    Random::InitState(7);
    for (int frame = 0; frame < 400; ++frame) {
        const int actions = rng_.Range(0, 4);
        for (int i = 0; i < actions; ++i) Meddle();
        Step();
        ASSERT_GE(Tweening::TotalActiveTweens(), Tweening::TotalPlayingTweens());
    }
    // Ends what is still paused, looping or kept after completion, so that each tracked tween has
    // had its one kill before the counts are read.
    Tweening::KillAll();
    Step();
    EXPECT_EQ(Tweening::TotalActiveTweens(), 0);
    // Guards against a run that passes because it hardly made any tweens.
    ASSERT_GT(lives_.size(), 300u);
    for (std::size_t i = 0; i < lives_.size(); ++i) {
        EXPECT_EQ(lives_[i].kills, 1) << "tween " << i;
        EXPECT_EQ(lives_[i].completesAfterKill, 0) << "tween " << i;
        EXPECT_FALSE(handles_[i].IsActive());
    }
}

}  // namespace
}  // namespace eng
