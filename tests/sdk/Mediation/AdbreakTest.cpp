/*
 * Plays the ad-break countdown from the game's own prefab on an engine whose clock moves 0.25 s
 * per frame, so each check lands on an exact game time. The fixture registers the types, loads and
 * shows the frame, and keeps pointers to its countdown and label. The tests start a break with
 * SetData and move time with Seconds. One follows a break to its end and then holds another with
 * the time scale, while the other cuts breaks short.
 */
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/Text.h"
#include "sdk/GameHooks.h"
#include "sdk/Mediation/Adbreak.h"
#include "sdk/RegisterSdkTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using TallowindSDK::Adbreak;

// The countdown frame from the game's content, on an engine with a 0.25 s step.
class AdbreakTest : public ::testing::Test {
protected:
    // The types are registered before the prefab is loaded, since its components are created from
    // them. The old content root is saved before it is replaced, so TearDown can put it back.
    void SetUp() override {
        eng::RegisterAssetTypes();
        eng::RegisterRenderTypes();
        eng::RegisterUiTypes();
        TallowindSDK::RegisterSdkTypes();
        savedContent_ = eng::Resources::contentRoot();
        eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
        // Hooks left bound by an earlier test would otherwise still answer here.
        TallowindSDK::GameHooks::Unbind();
        engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::FixedStepClock>(0.25));
        auto prefab = eng::Resources::Load<eng::Prefab>("Views/Adbreak");
        ASSERT_TRUE(prefab);
        frame_ = eng::Instantiate(prefab);
        ASSERT_NE(frame_, nullptr);
        EXPECT_FALSE(frame_->activeSelf()) << "the frame starts hidden";
        frame_->SetActive(true);
        adbreak_ = frame_->GetComponent<Adbreak>();
        text_ = frame_->GetComponentInChildren<eng::Text>();
        ASSERT_NE(adbreak_, nullptr);
        ASSERT_NE(text_, nullptr);
    }
    void TearDown() override {
        engine_.reset();
        eng::Resources::SetContentRoot(savedContent_);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a quotient just under a whole
    // number loses none: 0.75 s gives 3.5, cut to 3 frames.
    void Seconds(double s) { engine_->RunFrames(static_cast<int>(s / 0.25 + 0.5)); }

    std::unique_ptr<eng::Engine> engine_;
    eng::GameObject* frame_ = nullptr;
    Adbreak* adbreak_ = nullptr;
    eng::Text* text_ = nullptr;
    std::filesystem::path savedContent_;
};

TEST_F(AdbreakTest, CountsDownThreeSecondsOfGameTimeThenHidesAndCallsOnce) {
    int called = 0;
    adbreak_->SetData([&] { ++called; });
    // Adding 100 makes a wrongly accepted second callback stand out from the expected count of 1.
    adbreak_->SetData([&] { called += 100; });  // ignored while counting down

    struct Tick {
        double at;
        const char* text;
        bool active;
        int called;
    };
    // The label shows the seconds left, rounded up: at 0.75 s there are 2.25 left and it reads 3,
    // at 1 s exactly 2 are left and it reads 2. The last row looks again at 10 s to show that the
    // callback does not repeat. A null text means the label is not compared.
    const Tick ticks[] = {
        {0, "Ads in  3s", true, 0}, {0.75, "Ads in  3s", true, 0}, {1, "Ads in  2s", true, 0},
        {2, "Ads in  1s", true, 0}, {2.75, "Ads in  1s", true, 0}, {3, nullptr, false, 1},
        {10, nullptr, false, 1},
    };
    double now = 0;
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.at);
        // The times in the table are absolute, so each row advances by just the difference from
        // the one before.
        Seconds(t.at - now);
        now = t.at;
        if (t.text) {
            EXPECT_EQ(text_->text(), t.text);
        }
        EXPECT_EQ(frame_->activeSelf(), t.active);
        EXPECT_EQ(called, t.called);
    }
    EXPECT_FALSE(adbreak_->IsCountDown());

    // Paused game time holds the break.
    frame_->SetActive(true);
    adbreak_->SetData([&] { ++called; });
    // Twenty frames run at scale 0 without moving the countdown. After the scale is restored, the
    // full three seconds are still needed.
    eng::Time::SetTimeScale(0);
    Seconds(5);
    EXPECT_EQ(called, 1);
    eng::Time::SetTimeScale(1);
    Seconds(3);
    EXPECT_EQ(called, 2);
}

TEST_F(AdbreakTest, StoppingOrHidingTheFrameDropsTheBreak) {
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "StopCountDown" : "frame hidden");
        // Both ways of ending the break leave the frame hidden, so each round has to show it
        // again.
        frame_->SetActive(true);
        int called = 0;
        adbreak_->SetData([&] { ++called; });
        Seconds(1);
        if (stop)
            adbreak_->StopCountDown();
        else
            frame_->SetActive(false);
        EXPECT_FALSE(frame_->activeSelf());
        EXPECT_FALSE(adbreak_->IsCountDown());
        // Only two seconds were left on the break, so five more would expose a callback that was
        // still waiting.
        Seconds(5);
        EXPECT_EQ(called, 0);
    }
    // A new break starts afresh.
    frame_->SetActive(true);
    // The earlier breaks ended after one second, so a label of 3 right after SetData shows that no
    // old time is carried over. An empty callback is accepted too.
    adbreak_->SetData({});
    EXPECT_EQ(text_->text(), "Ads in  3s");
    EXPECT_TRUE(adbreak_->IsCountDown());
}

}  // namespace
