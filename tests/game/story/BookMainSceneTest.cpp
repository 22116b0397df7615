#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/RegisterBootTypes.h"
#include "game/core/UserData.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/story/BookController.h"
#include "game/story/GameController.h"
#include "tests/support/GameHarness.h"

#include <cmath>
#include <string>

namespace {

// Screen pixels of a world point, `dx` pixels to the side, as the driver's pointer commands take them.
std::string At(const eng::Vector3& world, long dx = 0) {
    const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(world);
    return std::to_string(std::lround(s.x) + dx) + " " + std::to_string(std::lround(s.y));
}

bool Ok(GameHarness& h, const std::string& command) { return h.Command(command).value("ok", false); }

// The first story in the shipped main scene, played through the test driver's pointer: nothing
// on the screen keeps the book from its touches, the tutorial walks through its three hints, a
// swipe turns a leaf and the continue control hands the dressed doll to the story flow.
TEST(BookMainSceneTest, TheFirstStoryIsDressedThroughTheShippedScene) {
    RegisterBootTypes();
    GameHarness::Options options;
    options.scene = "Main";
    GameHarness harness(options);
    harness.PrepareProfile({{"CurrentLevel", 1}});
    harness.Step(1);
    GameController* flow = GameController::Instance();
    ASSERT_NE(flow, nullptr);
    BookController* book = flow->FashionBook();
    ASSERT_NE(book, nullptr);
    eng::Log::Capture capture;

    flow->OnSelectStory();
    ASSERT_TRUE(harness.StepUntil([&] { return book->Interactable(); }, 6));
    ASSERT_GE(book->SetCount(), 3);
    EXPECT_EQ(UserData::BookTutStage(), BookController::TUT_TAP);

    ItemWearable* item = book->CurrentPage(0)->GetAllItem().front();
    const std::string place = At(item->transform()->position());
    ASSERT_TRUE(Ok(harness, "down " + place));
    harness.Step(0.5);
    EXPECT_EQ(book->Hand()->ItemHold(), item);
    EXPECT_EQ(UserData::BookTutStage(), BookController::TUT_DRAG);
    const std::string doll = At({0, 12, 0});
    ASSERT_TRUE(Ok(harness, "move " + doll));
    harness.Step(0.5);
    ASSERT_TRUE(Ok(harness, "up " + doll));
    harness.Step(0.8);
    EXPECT_TRUE(item->IsEquiped());
    EXPECT_EQ(UserData::BookTutStage(), BookController::TUT_SWIPE);
    EXPECT_TRUE(book->IsContinueShown());

    // A swipe to the left from the cover below the pages, one move per frame.
    const eng::Vector3 cover{0, -23.7f, 0};
    ASSERT_TRUE(Ok(harness, "down " + At(cover)));
    harness.Frames(1);
    ASSERT_TRUE(Ok(harness, "move " + At(cover, -60)));
    harness.Frames(1);
    ASSERT_TRUE(Ok(harness, "up " + At(cover, -60)));
    harness.Step(1.25);
    EXPECT_EQ(book->CurrentPageIndex()[0], 2);
    EXPECT_EQ(book->CurrentPage(0), book->SetAt(2));
    EXPECT_FALSE(book->transform()->Find("TutSwipe")->gameObject()->activeSelf());

    ASSERT_TRUE(Ok(harness, "click type:BookController._btnNext"));
    harness.Step(Configs::TRANSITION_TIME + 0.2);
    EXPECT_FALSE(book->gameObject()->activeSelf()) << "the story moved on and the book went down";
    for (const auto& line : capture.lines())
        EXPECT_EQ(line.text.find("TW Error: Book"), std::string::npos) << line.text;
}

}  // namespace
