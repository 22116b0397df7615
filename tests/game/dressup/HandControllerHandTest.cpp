/*
 * Plays finger input into a HandController frame by frame and checks where the hand, the carried
 * item and the doll end up. The fixture writes small JSON prefabs to a temporary folder and builds
 * from them a camera with the hand under it, a touch surface, a doll and two items on a page. Most
 * tests start with Grab, which presses on an item and waits out the hand's flight, and then move,
 * release or cancel. Waiting times come mostly from the controller's own constants plus spare
 * frames, so they follow when those constants change. The last test leaves the fixture aside and
 * checks the shipped hand prefab.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/FileUtil.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Configs.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/RegisterEffectsTypes.h"
#include "game/shell/UIManager.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/TempFolder.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using nlohmann::json;

constexpr double kStep = 0.0625;  // 16 frames a second, exact in binary
// At 8 pixels a unit the screen shows 64 by 128 units with the world origin in its centre, so the
// touch surface is wider than the view but ends before its top and bottom.
constexpr int kScreenW = 512;
constexpr int kScreenH = 1024;
// An orthographic camera of half-height 64 on a 1024-pixel screen: 8 pixels a unit, so a screen
// point and its world point convert both ways without rounding.
constexpr float kPixelsPerUnit = 8.0f;

// 16 units below the doll is 128 pixels from the screen's centre, well inside both the view and
// the touch surface.
const eng::Vector3 kPagePlace{0, -16, 0};  // where the item lies on its page
const eng::Vector3 kDollOrigin{0, 0, 0};

// A hand under an orthographic main camera, a touch surface 80 units wide around the origin, one
// doll at the origin and two items on a page below it.
class HandTest : public ::testing::Test {
protected:
    // Types are registered and the content root is set before the first Spawn, since prefabs are
    // found by path and name their components by type. The order of the objects matters too: the
    // page has to exist before MakeItem hangs items on it.
    HandTest() : engine_(std::make_unique<eng::FixedStepClock>(kStep)) {
        RegisterAllTypes();
        RegisterHandTypes();
        RegisterEffectsTypes();
        eng::ComponentRegistry::RegisterComponent<ItemWearable>();
        eng::ComponentRegistry::RegisterComponent<ModelController>();
        eng::Resources::SetContentRoot(root_.path());
        EXPECT_TRUE(engine_.Service<eng::GraphicsDevice>().InitHeadless(kScreenW, kScreenH));
        engine_.Service<eng::InputSystem>().SetScreenSize(kScreenW, kScreenH);
        // Window and screen get the same size, so injected pointer positions need no scaling
        // between the two.
        engine_.Service<eng::InputSystem>().SetWindowSize(kScreenW, kScreenH);
        // These two prefabs are only written, not spawned: the ObjectsManager below refers to them
        // by name, so their files have to be there before it is created.
        Write("Silhouette", {{"components", json::array({json{{"type", "SpriteRenderer"}}})}});
        Write("Outline", {{"components", json::array({json{{"type", "SpriteRenderer"}}})}});
        Spawn("Effects", {{"components",
                           json::array({json{
                               {"type", "ObjectsManager"}, {"_silhouette", "Silhouette"}, {"_outline", "Outline"}}})}});
        // A flat box centred on the origin, reaching 40 units each way. It is on the layer that
        // the hand's _layerMask selects, so touch rays find it; beyond its edge they find nothing.
        Spawn("Surface", {{"layer", Configs::LAYER_2D},
                          {"components", json::array({json{{"type", "BoxCollider"}, {"_size", {80, 80, 0}}}})}});
        BuildDoll();
        // The ids "cam", "bg" and "shot" are resolved inside this one prefab, which is why the
        // camera, the hand and their helper objects are described together.
        eng::GameObject* cam =
            Spawn("Main Camera",
                  {{"id", "cam"},
                   {"transform", {{"position", {0, 0, Configs::CAM_Z}}}},
                   {"components", json::array({json{{"type", "Camera"},
                                                    {"_orthographic", true},
                                                    {"_orthographicSize", 64},
                                                    {"_nearClipPlane", 0.3},
                                                    {"_farClipPlane", 1000}}})},
                   {"children",
                    json::array({json{{"name", "Shot"}, {"id", "shot"}},
                                 json{{"name", "Hand"},
                                      {"components", json::array({json{{"type", "HandController"},
                                                                       {"_camera", {{"ref", "cam"}}},
                                                                       {"_bg", {{"ref", "bg"}}},
                                                                       {"_modelScreenShot", {{"ref", "shot"}}},
                                                                       {"_jiggingValue", {{-2, 1, 0}, {2, 1.5, 0}}},
                                                                       {"_layerMask", 1 << Configs::LAYER_2D}}})},
                                      {"children", json::array({json{{"name", "Bg"}, {"id", "bg"}}})}}})}});
        camera_ = cam->GetComponent<eng::Camera>();
        // Relies on the order of the children above: Shot is child 0 and Hand is child 1. The
        // story ending test fetches Shot by index in the same way.
        hand_ = cam->transform()->GetChild(1)->gameObject()->GetComponent<HandController>();
        page_ = eng::GameObject::Create("Page")->transform();
        item_ = MakeItem("Skirt", kPagePlace);
        // Ten units aside, so the two boxes, each 2 units wide, do not overlap and a press on one
        // item cannot hit the other.
        other_ = MakeItem("Shorts", kPagePlace + eng::Vector3(10, 0, 0));
        engine_.RunFrames(2);
        // A hand is not interactable after its first frames, as the prefab test at the end shows,
        // so it has to be enabled before any pick.
        hand_->EnableHand();
    }
    // The time scale is static and would outlast the fixture, so it is put back to normal for the
    // tests that follow.
    ~HandTest() override { eng::Time::SetTimeScale(1); }

    void Write(const std::string& path, const json& prefab) {
        EXPECT_TRUE(eng::FileUtil::WriteFileAtomic(root_ / (path + ".json"), prefab.dump()));
    }
    eng::GameObject* Spawn(const std::string& name, json prefab) {
        return testsupport::SpawnJsonPrefab(root_.path(), spawned_, name, std::move(prefab));
    }

    // Slots and anchors are filled in one loop so that their ids agree: entry i refers to "slot"
    // plus i, and a child with exactly that id is added beside it.
    void BuildDoll() {
        json slots = json::array();
        json anchors = json::array();
        for (int i = 0; i < ModelController::SLOT_COUNT; ++i) {
            const std::string id = "slot" + std::to_string(i);
            slots.push_back({{"_slot", {{"ref", id}}}});
            anchors.push_back({{"name", id}, {"id", id}});
        }
        model_ = Spawn("Doll", {{"components", json::array({json{{"type", "ModelController"}, {"_slotsData", slots}}})},
                                {"children", anchors}})
                     ->GetComponent<ModelController>();
    }

    // Both items are made for the LOWER slot and get a sprite, a 2 x 2 box and the layer that the
    // touch mask covers.
    ItemWearable* MakeItem(const std::string& name, eng::Vector3 place) {
        eng::GameObject* go = Spawn(
            name,
            {{"layer", Configs::LAYER_2D},
             {"components",
              json::array({json{{"type", "SpriteRenderer"}}, json{{"type", "BoxCollider"}, {"_size", {2, 2, 0}}},
                           json{{"type", "ItemWearable"}, {"_slotID", static_cast<int>(Configs::SLOT_ID::LOWER)}}})}});
        go->transform()->SetParent(page_, false);
        // The world position is set after parenting, so the item lies at the requested place
        // whatever the page's own transform is.
        go->transform()->SetPosition(place);
        return go->GetComponent<ItemWearable>();
    }

    eng::InputSystem& Input() { return engine_.Service<eng::InputSystem>(); }
    // Drops the depth, as pointer events carry only a screen point. A point 5 units above the
    // origin comes out 40 pixels from the screen's centre.
    eng::Vector2 Screen(eng::Vector3 world) const {
        const eng::Vector3 s = camera_->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Runs one frame after each event, so the components have handled it before the test goes on;
    // a Down followed by an Up therefore takes two frames.
    void Pointer(eng::PointerEvent::Type type, eng::Vector2 screen) {
        Input().InjectPointer(eng::PointerEvent{type, screen});
        engine_.Frame();
    }
    // Adding a half before the cast rounds to the nearest frame, which holds for the positive
    // durations used here.
    void Run(double seconds) { engine_.RunFrames(static_cast<int>(seconds / kStep + 0.5)); }

    // What the book does on a tap: finger down on the item, the hand sent for it; then the flight.
    void Grab(ItemWearable* item) {
        // The finger stays down when Grab returns, so callers can go straight on with a Move or an
        // Up. A failed ASSERT in here ends only this helper, not the test that called it.
        Pointer(eng::PointerEvent::Down, Screen(item->transform()->position()));
        hand_->PickItem(item);
        // Two frames more than the flight takes, so that the grab at its end has been carried out
        // before the parent is checked.
        Run(HandController::PICK_TIME + 2 * kStep);
        ASSERT_EQ(item->transform()->parent(), hand_->transform()) << "the hand has grabbed the item";
        ASSERT_TRUE(hand_->IsEnableDrop());
    }
    bool BgShown() const { return hand_->transform()->Find("Bg")->gameObject()->activeSelf(); }
    bool SilhouetteShown(const ItemWearable* item) const {
        // An item may have no silhouette yet, which counts as not shown. Activity is read through
        // the hierarchy, so one under a hidden parent does not count either.
        const eng::Transform* s = item->Silhouette();
        return s && s->gameObject()->activeInHierarchy();
    }

    wt_test::TempFolder root_{"hand"};
    eng::Engine engine_;
    int spawned_ = 0;
    eng::Camera* camera_ = nullptr;
    HandController* hand_ = nullptr;
    ModelController* model_ = nullptr;
    eng::Transform* page_ = nullptr;
    ItemWearable* item_ = nullptr;
    ItemWearable* other_ = nullptr;
};

// Sends a second pick one frame into the first flight. The held item must not change, and after
// the flight the other item must still be on its page without a silhouette, so the second request
// is neither carried out nor queued.
TEST_F(HandTest, ASecondTapWhileTheHandFliesIsIgnored) {
    Pointer(eng::PointerEvent::Down, Screen(kPagePlace));
    hand_->PickItem(item_);
    engine_.Frame();
    EXPECT_FALSE(hand_->Interactable()) << "flying";
    EXPECT_FALSE(hand_->IsEnableDrop());
    // The hold starts with the pick itself, before the hand has reached the item.
    EXPECT_TRUE(hand_->IsHold());
    EXPECT_TRUE(BgShown());
    hand_->PickItem(other_);
    EXPECT_EQ(hand_->ItemHold(), item_);

    Run(HandController::PICK_TIME + 2 * kStep);
    EXPECT_EQ(item_->transform()->parent(), hand_->transform());
    EXPECT_EQ(other_->transform()->parent(), page_);
    EXPECT_FALSE(SilhouetteShown(other_));
    EXPECT_TRUE(SilhouetteShown(item_));
    EXPECT_TRUE(hand_->Interactable());
    EXPECT_TRUE(hand_->IsHold());
}

TEST_F(HandTest, ReleaseDistanceFromThePlaceDecidesBetweenPageDollAndHand) {
    // The item's own place is tested before the doll: 4.9 up is only 11.1 from the doll, inside
    // its reach of 13, yet the item goes back. At 5 up the place no longer claims it and the doll,
    // 11 away, does. At 5 aside the doll is about 16.8 away, so neither takes it.
    enum class Outcome { BackOnPage, Worn, StillHeld };
    struct Case {
        const char* what;
        eng::Vector3 offset;  // release point relative to the item's place
        Outcome outcome;
    };
    // The place is 16 below the doll: 5 up is within its reach of 13, 5 aside is not.
    const Case cases[] = {
        {"4.9 up goes back", {0, 4.9f, 0}, Outcome::BackOnPage},
        {"4.9 aside goes back", {4.9f, 0, 0}, Outcome::BackOnPage},
        {"5.0 up reaches the doll", {0, 5, 0}, Outcome::Worn},
        {"5.0 aside is out of the doll's reach", {5, 0, 0}, Outcome::StillHeld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grab(item_);
        // Measured from OriginPos, because the item now hangs on the hand and its current position
        // moves along with it.
        const eng::Vector3 release = item_->OriginPos() + c.offset;
        Pointer(eng::PointerEvent::Move, Screen(release));
        Pointer(eng::PointerEvent::Up, Screen(release));
        EXPECT_NEAR(glm::distance(hand_->TouchPos(), item_->OriginPos()), glm::length(c.offset), 1e-5f);
        // The hold ends with the release in every case, even where the item stays in the hand:
        // IsHold and ItemHold are separate answers.
        EXPECT_FALSE(hand_->IsHold());
        Run(HandController::PUT_TIME + HandController::REST_TIME + 2 * kStep);

        switch (c.outcome) {
            case Outcome::BackOnPage:
                EXPECT_EQ(hand_->ItemHold(), nullptr);
                EXPECT_EQ(item_->transform()->parent(), page_);
                EXPECT_FALSE(item_->IsEquiped());
                EXPECT_FALSE(SilhouetteShown(item_));
                EXPECT_EQ(model_->TotalEquiped(), 0);
                break;
            case Outcome::Worn:
                EXPECT_EQ(hand_->ItemHold(), nullptr);
                EXPECT_TRUE(item_->IsEquiped());
                EXPECT_EQ(model_->GetSlot(Configs::SLOT_ID::LOWER)->Item(), item_);
                EXPECT_EQ(model_->TotalEquiped(), 1);
                // The doll keeps the item until it is taken off, and the next Grab needs it back
                // on its page, which the check after the switch confirms.
                model_->UnequipItem(item_);
                break;
            case Outcome::StillHeld:
                EXPECT_EQ(hand_->ItemHold(), item_);
                EXPECT_EQ(item_->transform()->parent(), hand_->transform());
                EXPECT_EQ(model_->TotalEquiped(), 0);
                // A held item finds no way back by itself here, so the animation is cancelled and
                // the hand gets its time to return to rest.
                hand_->CancelAnim();
                Run(HandController::REST_TIME + kStep);
                break;
        }
        EXPECT_TRUE(hand_->Interactable());
        EXPECT_TRUE(hand_->IsEnableDrop());
        EXPECT_EQ(item_->transform()->parent(), page_) << "ready for the next case";
    }
}

// A blocked release has to be ignored completely: the hand keeps the item, still eases toward the
// last touch and lets go only at a later, unblocked release.
TEST_F(HandTest, AReleaseOverTheInterfaceOrUnderAPopupKeepsTheHandFollowing) {
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    eng::GameObject* canvas = eng::GameObject::Create<eng::RectTransform>("Canvas");
    canvas->AddComponent<eng::CanvasScaler>();
    canvas->AddComponent<eng::Canvas>()->UpdateCanvas();
    eng::GameObject* panel = eng::GameObject::Create<eng::RectTransform>("Panel", canvas->transform());
    panel->SetLayer(Configs::LAYER_UI);
    auto* rt = dynamic_cast<eng::RectTransform*>(panel->transform());
    ASSERT_NE(rt, nullptr);
    // The panel is 200 x 200 around the canvas centre, so it covers the point where the finger is
    // lifted. It starts inactive because Grab has to work undisturbed first.
    rt->SetSizeDelta({200, 200});
    panel->AddComponent<eng::Image>();
    panel->SetActive(false);
    UIManager* ui = eng::GameObject::Create("UIManager")->AddComponent<UIManager>();
    engine_.Frame();

    struct Case {
        const char* what;
        std::function<void(bool)> block;
    };
    // Each case only switches its own obstacle on or off. The lambdas hold references to the
    // locals panel and ui, so they must not outlive this test.
    const Case cases[] = {
        {"over an interface panel", [&](bool on) { panel->SetActive(on); }},
        {"while a popup shows", [&](bool on) { ui->IsShowPopup = on; }},
    };
    // The screen's centre: over the doll and within its reach, and under the panel.
    const eng::Vector2 centre{kScreenW / 2.0f, kScreenH / 2.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grab(item_);
        // The move comes before the obstacle is switched on, so the last touch lies on the doll
        // and the release alone is blocked.
        Pointer(eng::PointerEvent::Move, centre);
        c.block(true);
        Pointer(eng::PointerEvent::Up, centre);
        EXPECT_TRUE(hand_->IsHold());
        EXPECT_EQ(hand_->ItemHold(), item_);

        const eng::Vector3 before = hand_->transform()->position();
        Run(0.5);
        EXPECT_LT(glm::distance(hand_->transform()->position(), hand_->TouchPos()),
                  glm::distance(before, hand_->TouchPos()))
            << "still easing toward the last touch";
        EXPECT_EQ(model_->TotalEquiped(), 0);

        c.block(false);
        // The blocked Up is spent, so a new press and release are needed; at the doll's own
        // position the item is then put on.
        Pointer(eng::PointerEvent::Down, centre);
        Pointer(eng::PointerEvent::Up, centre);
        Run(HandController::PUT_TIME + HandController::REST_TIME + 2 * kStep);
        EXPECT_FALSE(hand_->IsHold());
        EXPECT_EQ(model_->TotalEquiped(), 1) << "a later release reaches the doll";
        // Frees the slot so that the second case starts from a bare doll.
        model_->UnequipItem(item_);
    }
}

// Compares a move that hits the surface with one that misses it. The touch point and the hand's
// position are compared exactly, since a missed ray must leave both untouched, not merely close.
TEST_F(HandTest, ATouchRayThatHitsNothingLeavesEverythingWhereItWas) {
    Grab(item_);
    // Six units above the item's place is (0, -10), which is well within the surface.
    const eng::Vector3 onSurface = kPagePlace + eng::Vector3(0, 6, 0);
    Pointer(eng::PointerEvent::Move, Screen(onSurface));
    Run(1);
    const eng::Vector3 touch = hand_->TouchPos();
    const eng::Vector3 handAt = hand_->transform()->position();
    EXPECT_NEAR(glm::distance(touch, onSurface), 0, 1e-5f);

    // On screen but above the surface, which ends 40 units up: the ray finds nothing to touch.
    Pointer(eng::PointerEvent::Move, Screen({0, 50, 0}));
    Run(0.5);
    EXPECT_EQ(hand_->TouchPos(), touch);
    EXPECT_EQ(hand_->transform()->position(), handAt);
    EXPECT_TRUE(hand_->IsHold());
    EXPECT_EQ(hand_->ItemHold(), item_);
}

// Cancels halfway through the flight, before the hand has taken the item.
TEST_F(HandTest, CancelPickLeavesTheItemOnItsPageWithoutASilhouette) {
    Pointer(eng::PointerEvent::Down, Screen(kPagePlace));
    hand_->PickItem(item_);
    Run(HandController::PICK_TIME / 2);
    hand_->CancelPick();
    // Waits longer than the whole pick would have taken, so a flight that had survived the cancel
    // would have grabbed the item by now.
    Run(HandController::REST_TIME + HandController::PICK_TIME + 2 * kStep);

    EXPECT_EQ(hand_->ItemHold(), nullptr);
    EXPECT_EQ(item_->transform()->parent(), page_);
    // An exact comparison is possible because the item has not been moved or hung on the hand.
    EXPECT_EQ(item_->transform()->position(), kPagePlace);
    EXPECT_FALSE(SilhouetteShown(item_));
    EXPECT_FALSE(hand_->IsHold());
    EXPECT_TRUE(hand_->Interactable());
    EXPECT_TRUE(hand_->IsEnableDrop());
    EXPECT_FALSE(BgShown());
    // The hand hangs under the camera, so its rest position is compared in local coordinates.
    EXPECT_LT(glm::distance(hand_->transform()->localPosition(), hand_->DefaultPos()), 1e-4f) << "back at rest";
}

// Follows one photograph through three steps: the pick, which also brings it from half to full
// size, a repeating jiggle, and a move that ends the jiggle.
TEST_F(HandTest, TheStoryEndingPicksJigglesAndCarriesThePhotograph) {
    eng::GameObject* photo = eng::GameObject::Create("Photo");
    eng::GameObject* frame = eng::GameObject::Create("Frame", photo->transform());
    eng::GameObject::Create("Picture", frame->transform());
    photo->transform()->SetPosition({3, 4, 0});
    photo->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});

    hand_->ScriptedPick(photo->transform());
    EXPECT_FALSE(hand_->Interactable());
    Run(HandController::SCRIPTED_PICK_TIME + HandController::PUT_TIME + 2 * kStep);
    EXPECT_LT(glm::distance(hand_->transform()->position(), eng::Vector3(3, 4, 0)), 1e-4f);
    EXPECT_EQ(photo->transform()->parent(), hand_->transform());
    EXPECT_FLOAT_EQ(photo->transform()->localScale().x, 1.0f);
    // The new layer has to reach the photograph, its child and its grandchild; a change to the top
    // object alone would fail here.
    for (const eng::GameObject* go : {photo, frame, frame->transform()->GetChild(0)->gameObject()})
        EXPECT_EQ(go->layer(), Configs::LAYER_3D_OVERLAY) << go->name();

    // Each jump lands on its end; the pair repeats until the next move.
    hand_->StartJiggling();
    // These are the two _jiggingValue points from the fixture, listed twice to show that the pair
    // repeats.
    const eng::Vector3 stops[] = {{-2, 1, 0}, {2, 1.5, 0}, {-2, 1, 0}, {2, 1.5, 0}};
    for (const eng::Vector3& stop : stops) {
        // No spare frame is added, unlike elsewhere, because it would already belong to the next
        // jump and carry the hand away from its stop.
        Run(HandController::JIGGLE_TIME);
        EXPECT_LT(glm::distance(hand_->transform()->position(), stop), 1e-4f);
    }

    int arrived = 0;
    const eng::Vector3 stage{-6, 8, 0};
    hand_->MoveHand(stage, 1.0f, [&] { ++arrived; });
    // Twice the length of the move, so a callback that fired again or a jiggle that went on would
    // show in the checks below.
    Run(2);
    EXPECT_EQ(arrived, 1);
    EXPECT_LT(glm::distance(hand_->transform()->position(), stage), 1e-4f) << "the jiggle is over";
    const eng::GameObject* shot = camera_->transform()->GetChild(0)->gameObject();
    EXPECT_FLOAT_EQ(shot->transform()->localScale().x, HandController::SCREENSHOT_SCALE);
}

// Splits the pick in two: the hand first arrives and takes the tool without shifting it, and only
// afterwards does the tool grow to 1.5 and turn by 30 degrees.
TEST_F(HandTest, AMakeupToolIsTakenFromItsLeftTurnedAndScaled) {
    eng::GameObject* tool = eng::GameObject::Create("Brush");
    tool->transform()->SetPosition({2, -3, 0});
    int picked = 0;
    hand_->PickMakeup(tool->transform(), 1.5f, 30.0f, [&] { ++picked; });
    EXPECT_FALSE(hand_->Interactable());
    Run(HandController::SCRIPTED_PICK_TIME + kStep);
    EXPECT_EQ(picked, 1);
    // The hand stops half a unit to the left of the tool: 2 - 0.5 = 1.5, at the same height.
    EXPECT_LT(glm::distance(hand_->transform()->position(), eng::Vector3(1.5f, -3, 0)), 1e-4f);
    EXPECT_EQ(tool->transform()->parent(), hand_->transform());
    // Taking the tool changes its parent but not its world position, so it does not jump when the
    // hand closes on it.
    EXPECT_LT(glm::distance(tool->transform()->position(), eng::Vector3(2, -3, 0)), 1e-4f) << "kept in place";
    EXPECT_EQ(tool->layer(), Configs::LAYER_3D_OVERLAY);
    EXPECT_TRUE(BgShown());

    // The turn and the scaling play after the pick, so they are checked only once PUT_TIME has
    // passed too.
    Run(HandController::PUT_TIME + kStep);
    EXPECT_FLOAT_EQ(tool->transform()->localScale().x, 1.5f);
    EXPECT_NEAR(tool->transform()->localEulerAngles().z, 30.0f, 1e-3f);
}

// The authored hand: under the main camera it rests at (0, -50, 65), casts through that camera,
// and its animator knows both hand states.
TEST(HandPrefabTest, RestsUnderTheMainCameraWithBothStates) {
    eng::Engine engine(std::make_unique<eng::FixedStepClock>(kStep));
    RegisterAllTypes();
    RegisterHandTypes();
    eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->AddComponent<eng::Camera>();
    // The camera is made and placed first because the hand is instantiated as its child.
    cam->transform()->SetPosition({0, 0, Configs::CAM_Z});
    auto prefab = eng::Resources::Load<eng::Prefab>("prefabs/hand/Hand");
    ASSERT_NE(prefab, nullptr);
    eng::GameObject* go = eng::Instantiate(prefab, cam->transform());
    ASSERT_NE(go, nullptr);
    HandController* hand = go->GetComponent<HandController>();
    ASSERT_NE(hand, nullptr);
    engine.RunFrames(2);
    EXPECT_EQ(go->transform()->localPosition(), eng::Vector3(0, -50, 65));
    // The resting place is the prefab's own local position, so moving the hand in the prefab also
    // moves the point it returns to.
    EXPECT_EQ(hand->DefaultPos(), eng::Vector3(0, -50, 65));
    EXPECT_FALSE(hand->Interactable());
    auto* animator = go->GetComponent<eng::Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* state : {HandController::STATE_PICK, HandController::STATE_RELEASE}) {
        // Looks the states up under the names HandController itself uses, so renaming one in the
        // animator without the other fails here.
        EXPECT_TRUE(animator->controller().FindState(state).has_value()) << state;
    }
}

}  // namespace
