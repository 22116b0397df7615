#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/RegisterBootTypes.h"
#include "game/dressup/HandController.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/ObjectsManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SceneQueries.h"

#include <glm/geometric.hpp>

#include <string>

namespace {

using testsupport::FindAny;

GameHarness::Options MainScene() {
    GameHarness::Options o;
    o.scene = "Main";
    return o;
}

// The dress-up pieces of the main scene as the game ships it: the kit waits hidden, the scene's
// hand fetches its tools, and a new skin reaches both hands.
TEST(MainSceneDressupTest, TheHiddenKitOpensAndTheScenesHandFetchesItsTools) {
    RegisterBootTypes();
    GameHarness harness(MainScene());
    harness.Frames(2);
    eng::GameObject* kitObject = FindAny("MakeupKit");
    ASSERT_NE(kitObject, nullptr);
    EXPECT_FALSE(kitObject->activeSelf()) << "hidden until the story opens makeup";
    auto* hand = eng::FindObjectOfType<HandController>();
    ASSERT_NE(hand, nullptr);

    eng::Log::Capture capture;
    ASSERT_NE(ObjectsManager::Instance(), nullptr);
    ObjectsManager::Instance()->RandomizeHandTexture();
    const auto skin = eng::Resources::Load<eng::Material>("prefabs/hand/HandMaterial")->mainTexture();
    EXPECT_EQ(hand->transform()
                  ->Find("Skin/Open")
                  ->gameObject()
                  ->GetComponent<eng::SpriteRenderer>()
                  ->material()
                  ->mainTexture(),
              skin);
    EXPECT_EQ(eng::Resources::Load<eng::Material>("prefabs/hand/TutHandMaterial")->mainTexture(), skin);

    kitObject->SetActive(true);
    harness.Step(1);
    auto* kit = kitObject->GetComponent<MakeupKit>();
    ASSERT_TRUE(kit->Interactable()) << "opened";
    eng::GameObject* tut = FindAny("TutHand");
    ASSERT_NE(tut, nullptr);
    EXPECT_TRUE(tut->activeSelf()) << "the first opening shows the tutorial hand";

    eng::GameObject* lipstick = FindAny("LipstickCoral");
    ASSERT_NE(lipstick, nullptr);
    const eng::Vector3 place = lipstick->transform()->position();
    // In a story the home screen's controls are put away.
    eng::GameObject* home = FindAny("HomeScreen");
    ASSERT_NE(home, nullptr);
    home->transform()->Find("Canvas")->gameObject()->SetActive(false);
    ASSERT_TRUE(harness.Command("tap-object LipstickCoral")["ok"].get<bool>());
    harness.Step(0.6);
    EXPECT_NE(kit->SelectedMakeup(), nullptr);
    // It took the lipstick and now eases after the finger, which is still where the lipstick was.
    EXPECT_LT(glm::distance(hand->transform()->position(), place), 1.0f) << "the hand is at the finger";
    EXPECT_EQ(lipstick->transform()->parent(), hand->transform());
    EXPECT_FALSE(tut->activeSelf()) << "the tutorial hand goes once a tool is taken";
    for (const auto& line : capture.lines()) EXPECT_EQ(line.text.find("TW Error"), std::string::npos) << line.text;
}

}  // namespace
