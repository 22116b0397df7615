/*
 * Walks a new player through choosing a doll in the main scene: tapping a card, tearing it with a
 * drag, dismissing the dialogue and arriving in the first story's fashion book. Input goes through
 * harness commands, while the stage, card and doll objects are read directly to decide when the
 * next gesture can be made. The steps depend on their order, as each waits for the state the
 * previous one leaves behind.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "game/core/RegisterBootTypes.h"
#include "game/core/UserData.h"
#include "game/dressup/ModelController.h"
#include "game/story/BookController.h"
#include "game/story/ChatBox.h"
#include "game/story/GameController.h"
#include "game/story/PaperTear.h"
#include "game/story/SelectModel.h"
#include "tests/support/GameHarness.h"

#include <cmath>
#include <string>

namespace {

// Projects through the main camera and rounds to whole pixels, giving the "x y" text that the tap
// command takes.
std::string At(const eng::Vector3& world) {
    const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(world);
    return std::to_string(std::lround(s.x)) + " " + std::to_string(std::lround(s.y));
}

// An answer without an "ok" field counts as a failure.
bool Ok(GameHarness& h, const std::string& command) { return h.Command(command).value("ok", false); }

// A new player's doll selection in the shipped main scene, through the test driver's pointer:
// nothing on the screen keeps the stage from its touches, and the introduction ends with the
// chosen doll being dressed in the first story.
TEST(SelectModelMainSceneTest, ANewPlayerChoosesTearsAndDressesTheirDoll) {
    RegisterBootTypes();
    GameHarness::Options options;
    options.scene = "Main";
    options.fixedDt = 1.0 / 30.0;
    GameHarness harness(options);
    harness.PrepareProfile({{"CurrentLevel", 1}});
    harness.Step(1);
    GameController* flow = GameController::Instance();
    ASSERT_NE(flow, nullptr);
    SelectModel* stage = flow->SelectModel();
    ASSERT_NE(stage, nullptr);
    ASSERT_FALSE(stage->gameObject()->activeSelf()) << "closed until loading ends";

    flow->ShowSelectModel();
    // Index 1 is used throughout: this card, the tapped list entry and the saved
    // SelectedModelIndex must all agree.
    PaperTear* card = stage->ListModel()[1].get();
    ASSERT_TRUE(
        harness.StepUntil([&] { return stage->IsEnable() && std::abs(card->transform()->position().x) < 6; }, 8));
    ASSERT_TRUE(Ok(harness, "tap-object type:SelectModel._listModel[1]"));
    harness.Frames(1);
    ASSERT_EQ(stage->SelectedPaper(), card);
    EXPECT_EQ(harness.prefs().GetInt("SelectedModelIndex", -1), 1);
    // Kept from before the tear, so the check at the end proves that the very same doll object
    // reaches the story.
    ModelController* doll = stage->SelectedModel();

    // The drag waits until the stage is checking for one. Press, move and release then each get a
    // frame of their own, covering 250 units vertically at x 270.
    ASSERT_TRUE(harness.StepUntil([&] { return stage->IsCheckDrag(); }, 2));
    ASSERT_TRUE(Ok(harness, "down 270 700"));
    harness.Frames(1);
    ASSERT_TRUE(Ok(harness, "move 270 450"));
    harness.Frames(1);
    ASSERT_TRUE(Ok(harness, "up 270 450"));
    harness.Frames(1);
    ASSERT_FALSE(stage->IsEnable()) << "torn";

    // Each line is tapped away once it has popped in.
    for (const ScriptedEvent& line : stage->Dialogue()) {
        ChatBox* box = line.Target->GetComponent<ChatBox>();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(harness.StepUntil([&] { return box->IsEnable(); }, 3));
        // The box is enabled before this pause, which leaves time for its appearance to finish
        // before the tap.
        harness.Step(0.6);
        ASSERT_TRUE(Ok(harness, "tap " + At({0, -20, 0})));
        // Waiting for the box to close keeps the next tap from landing on the line before it.
        ASSERT_TRUE(harness.StepUntil([&] { return !box->gameObject()->activeSelf(); }, 2));
    }
    harness.Step(0.6);
    EXPECT_FALSE(stage->gameObject()->activeSelf());
    EXPECT_EQ(flow->CurrentModel(), doll);
    EXPECT_NEAR(doll->transform()->localPosition().y, 15.5f, 1e-3f);
    EXPECT_EQ(doll->CurrentBook(), flow->FashionBook());
    EXPECT_TRUE(flow->FashionBook()->gameObject()->activeSelf());
    EXPECT_EQ(harness.prefs().GetInt("IsPlayed", 0), 1);
    const auto events = harness.Command("events");
    bool chose = false;
    // Only asks whether the choice was recorded at all, not how many times.
    for (const auto& e : events["events"]) chose = chose || e.value("name", "") == "Step_Choose_Doll";
    EXPECT_TRUE(chose);
}

}  // namespace
