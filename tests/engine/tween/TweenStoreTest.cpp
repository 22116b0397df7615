#include "engine/core/Log.h"
#include "tests/engine/tween/TweenTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace eng {
namespace {

using test::TweenTest;

// The pass walks the tweens' states packed in creation order; states move when dead ones are
// packed away, and the store grows while callbacks make tweens. Handles and the pass must not
// notice.
class TweenStoreTest : public TweenTest {
protected:
    std::vector<Transform*> Transforms(int n) {
        std::vector<Transform*> out;
        for (int i = 0; i < n; ++i) out.push_back(NewTransform());
        return out;
    }
};

TEST_F(TweenStoreTest, HandlesFollowTheirTweensWhenDeadOnesArePackedAway) {
    constexpr int kTweens = 300;
    const auto ts = Transforms(kTweens);
    std::vector<Tween> tweens;
    for (int i = 0; i < kTweens; ++i)
        tweens.push_back(TweenMoveX(ts[i], static_cast<float>(i), 1).SetEase(Ease::Linear).SetId(i));
    Step(2);
    // Two in three die; the survivors' states move down over them.
    for (int i = 0; i < kTweens; ++i) {
        if (i % 3 != 0) tweens[i].Kill();
    }
    Step();
    // The dead records are reused by new tweens; the old handles stay dead.
    std::vector<Tween> fresh;
    for (int i = 0; i < kTweens; i += 3) fresh.push_back(TweenMoveY(ts[i], 4, 0.5f).SetEase(Ease::Linear));
    for (int i = 0; i < kTweens; ++i) {
        ASSERT_EQ(tweens[i].IsActive(), i % 3 == 0) << i;
        if (i % 3 != 0) continue;
        EXPECT_NEAR(tweens[i].Elapsed(), 0.3f, 1e-5f) << i;
        EXPECT_NEAR(ts[i]->position().x, 0.3f * static_cast<float>(i), 1e-4f) << i;
    }
    for (int i = 0; i < kTweens; ++i) tweens[i].Pause();
    tweens[30].Goto(0.5f);
    EXPECT_NEAR(ts[30]->position().x, 15.0f, 1e-4f);
    EXPECT_TRUE(Tweening::IsTweening("30"));
    EXPECT_FALSE(Tweening::IsTweening("31"));
    EXPECT_EQ(Tweening::Kill("33"), 1);
    EXPECT_FALSE(tweens[33].IsActive());
    for (int i = 0; i < kTweens; ++i) tweens[i].Play();
    Step(10);
    for (int i = 0; i < kTweens; i += 3) {
        const float x = i == 33 ? 0.3f * 33 : static_cast<float>(i);
        EXPECT_NEAR(ts[i]->position().x, x, 1e-4f) << i;
        EXPECT_NEAR(ts[i]->position().y, 4.0f, 1e-4f) << i;
    }
    EXPECT_EQ(Tweening::TotalActiveTweens(), 0);
}

TEST_F(TweenStoreTest, KillingManyInACallbackLetsTheRestOfThePassRunOnce) {
    constexpr int kTweens = 400;
    const auto ts = Transforms(kTweens);
    std::vector<Tween> tweens;
    std::vector<int> updates(kTweens, 0);
    for (int i = 0; i < kTweens; ++i) {
        tweens.push_back(TweenMoveX(ts[i], 10, 1).SetEase(Ease::Linear).OnUpdate([&updates, i] { ++updates[i]; }));
    }
    // In the middle of the pass, one tween kills most of those before and after it.
    tweens[200].OnUpdate([&] {
        ++updates[200];
        for (int i = 0; i < kTweens; ++i) {
            if (i % 4 != 0) tweens[i].Kill();
        }
    });
    Step();
    for (int i = 0; i < kTweens; ++i) {
        const bool alive = i % 4 == 0;
        ASSERT_EQ(tweens[i].IsActive(), alive) << i;
        // Those before the killer moved once before dying; those after it never moved.
        EXPECT_EQ(updates[i], alive ? 1 : i < 200 ? 1 : 0) << i;
        EXPECT_NEAR(ts[i]->position().x, alive || i < 200 ? 1.0f : 0.0f, 1e-4f) << i;
    }
    Step(9);
    for (int i = 0; i < kTweens; i += 4) EXPECT_NEAR(ts[i]->position().x, 10.0f, 1e-4f) << i;
    EXPECT_EQ(Tweening::TotalActiveTweens(), 0);
}

TEST_F(TweenStoreTest, TweensMadeDuringAPassWaitAndTheStoreGrowsUnderIt) {
    constexpr int kMade = 1500;  // several blocks of states
    const auto ts = Transforms(kMade + 2);
    std::vector<Tween> made;
    int before = 0, after = 0;
    TweenMoveX(ts[0], 1, 0.2f).SetEase(Ease::Linear).OnStart([&] {
        for (int i = 0; i < kMade; ++i) made.push_back(TweenMoveX(ts[i + 2], 2, 0.1f).OnUpdate([&] { ++before; }));
    });
    Tween later = TweenMoveY(ts[1], 3, 0.2f).SetEase(Ease::Linear).OnUpdate([&] { ++after; });
    Step();
    // The tween after the maker ran in the pass that grew the store; the new ones waited.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(before, 0);
    EXPECT_NEAR(ts[1]->position().y, 1.5f, 1e-4f);
    EXPECT_EQ(ts[kMade + 1]->position().x, 0.0f);
    Step();
    EXPECT_EQ(before, kMade);
    EXPECT_EQ(after, 2);
    EXPECT_FALSE(later.IsActive());
    for (int i = 0; i < kMade; ++i) ASSERT_NEAR(ts[i + 2]->position().x, 2.0f, 1e-4f) << i;
    EXPECT_NEAR(ts[0]->position().x, 1.0f, 1e-4f);
    EXPECT_EQ(Tweening::TotalActiveTweens(), 0);
}

TEST_F(TweenStoreTest, AValueTweenDiesWithWhatItMovesAndWithTheTargetItIsGiven) {
    Transform* moved = NewTransform("Moved");
    Transform* holder = NewTransform("Holder");
    Transform* loose = NewTransform("Loose");
    float volume = 0;
    int kills = 0;
    Tween held = TweenMoveX(moved, 5, 1).SetTarget(holder->gameObject()).OnKill([&] { ++kills; });
    Tween unowned = TweenMoveX(loose, 5, 1).SetTarget(nullptr).OnKill([&] { ++kills; });
    Tween to =
        Tweening::To([&] { return volume; }, [&](float v) { volume = v; }, 1.0f, 1).SetTarget(holder).OnKill([&] {
            ++kills;
        });
    // An empty callback is as good as none.
    held.OnUpdate(std::function<void()>{});
    Log::Capture log;
    Step(3);
    EXPECT_GT(moved->position().x, 0.0f);
    EXPECT_FALSE(Tweening::IsTweening(moved));
    EXPECT_TRUE(Tweening::IsTweening(holder->gameObject()));
    Destroy(holder->gameObject());
    Destroy(loose->gameObject());
    const float stoppedAt = moved->position().x;
    Step();
    EXPECT_FALSE(held.IsActive());
    EXPECT_FALSE(unowned.IsActive());
    EXPECT_FALSE(to.IsActive());
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(moved->position().x, stoppedAt);
    EXPECT_TRUE(log.lines().empty()) << log.texts().front();
}

}  // namespace
}  // namespace eng
