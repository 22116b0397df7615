/*
 * Plays the makeup case from touch input through to what the doll wears, on a clock that moves a
 * fixed step per frame. KitScene writes small JSON prefabs to a temporary folder, spawns them,
 * opens the case and keeps pointers to its parts. Its helpers turn world points into pointer
 * events and run the frames that carry them, so a typical test goes Open, Fetch, LiftAt, Wait and
 * then looks at the hand, the kit and the doll's slots. The last test loads the prefab from the
 * content folder instead and checks its opening, its tool indices and its closing.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Configs.h"
#include "game/core/UserData.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/MkCheeks.h"
#include "game/dressup/MkEyes.h"
#include "game/dressup/MkLips.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/RegisterEffectsTypes.h"
#include "game/shell/RegisterWidgetTypes.h"
#include "game/shell/TutorialHand.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

using nlohmann::json;
using Pointer = eng::PointerEvent;

constexpr double kStep = 0.0625;  // 16 frames a second, exact in binary
constexpr int kScreenW = 512;
constexpr int kScreenH = 1024;

// Places in the case; the doll stands at the origin, its face more than 25 units up.
const eng::Vector3 kPan0{-12, -20, 0};
const eng::Vector3 kPan1{-8, -20, 0};
const eng::Vector3 kBrushPlace{-14, -10, 0};
const eng::Vector3 kLipPlace{-2, -20, 0};
const eng::Vector3 kEye0{6, -20, 0};
const eng::Vector3 kEye1{10, -20, 0};
const eng::Vector3 kFace{0, 26, 0};

// The brush tip turns rose in the first pan and peach in the second, and goes back to kClean when
// the brush is returned.
const eng::Color kRose{1.0f, 0.5f, 0.6f, 1.0f};
const eng::Color kPeach{1.0f, 0.7f, 0.5f, 1.0f};
const eng::Color kClean{0.9f, 0.9f, 0.9f, 1.0f};

json Components(json list) { return {{"components", std::move(list)}}; }

// The collider is 2 units wide and neighbouring tools stand at least 4 apart, so a tap on one
// cannot hit the next. The position is local: a tool inside a Slot passes zero and takes its place
// from the slot.
json Tool(const std::string& name, const std::string& id, eng::Vector3 at, json component,
          json children = json::array()) {
    return {{"name", name},
            {"id", id},
            {"layer", Configs::LAYER_2D},
            {"transform", {{"position", {at.x, at.y, at.z}}}},
            {"components", json::array({json{{"type", "SpriteRenderer"}},
                                        json{{"type", "BoxCollider"}, {"_size", {2, 2, 0}}}, std::move(component)})},
            {"children", std::move(children)}};
}

// The slot carries the position and the tool rests at local zero, so "back in the case" can be
// checked as parent equals slot and local position equals zero.
json Slot(const std::string& id, eng::Vector3 at, json tool) {
    return {
        {"name", id}, {"id", id}, {"transform", {{"position", {at.x, at.y, at.z}}}}, {"children", json::array({tool})}};
}

// A template for what the doll will wear. The slot number decides where it goes on the doll, so
// both cheek results share one slot, as do both eye results.
json Result(const std::string& id, Configs::SLOT_ID slot) {
    return {{"name", id},
            {"id", id},
            {"components",
             json::array({json{{"type", "SpriteRenderer"}}, json{{"type", "BoxCollider"}, {"_size", {1, 1, 0}}},
                          json{{"type", "ItemWearable"}, {"_slotID", static_cast<int>(slot)}}})}};
}

// An orthographic main camera of half-height 64 on a 1024-pixel screen (8 pixels a unit, so
// screen and world points convert without rounding), the hand under it, a touch surface, a doll
// at the origin and a makeup case with two blush pans, a lipstick and two eye options.
struct KitScene {
    KitScene() : engine_(std::make_unique<eng::FixedStepClock>(kStep)) {
        store_ = std::make_unique<eng::PreferenceStore>(root_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        // Prefabs name their components by type string, so the types are registered before
        // anything is spawned.
        RegisterAllTypes();
        RegisterHandTypes();
        RegisterEffectsTypes();
        RegisterWidgetTypes();
        RegisterMakeupTypes();
        eng::ComponentRegistry::RegisterComponent<ItemWearable>();
        eng::ComponentRegistry::RegisterComponent<ModelController>();
        // Resources then finds the prefabs that Write puts into the temporary folder.
        eng::Resources::SetContentRoot(root_.path());
        EXPECT_TRUE(engine_.Service<eng::GraphicsDevice>().InitHeadless(kScreenW, kScreenH));
        engine_.Service<eng::InputSystem>().SetScreenSize(kScreenW, kScreenH);
        engine_.Service<eng::InputSystem>().SetWindowSize(kScreenW, kScreenH);
    }
    ~KitScene() {
        // Time scale, resources and the preference store are global, and some tests build several
        // scenes in a row, so each scene puts them back for the next one.
        eng::Time::SetTimeScale(1);
        eng::Resources::Clear();
        // Prefs was given a raw pointer, so it has to let go of the store before the store is
        // deleted.
        eng::Prefs::SetStore(nullptr);
        store_.reset();
    }

    // Builds the scene and opens the case; `tutorialSeen` is the profile's one-time flag.
    void Open(bool tutorialSeen) {
        // Set before the kit is spawned, so the kit finds the flag in place from its first frame.
        // The store lies in a new folder for each scene, so without this call the flag starts
        // unset.
        if (tutorialSeen) UserData::SetUniqueKey(Configs::IS_TUT_MAKEUP);
        // Both files are written before the spawn of the ObjectsManager that names them.
        Write("Silhouette", Components(json::array({json{{"type", "SpriteRenderer"}}})));
        Write("Outline", Components(json::array({json{{"type", "SpriteRenderer"}}})));
        Spawn("Effects", Components(json::array({json{
                             {"type", "ObjectsManager"}, {"_silhouette", "Silhouette"}, {"_outline", "Outline"}}})));
        // Reaches 60 units each way from the origin, while the screen shows 32 to each side.
        // Presses on the doll's face or between the tools therefore still land on something in the
        // 2D layer.
        Spawn("Surface", {{"layer", Configs::LAYER_2D},
                          {"transform", {{"position", {0, 0, 5}}}},
                          {"components", json::array({json{{"type", "BoxCollider"}, {"_size", {120, 120, 0}}}})}});
        BuildDoll();
        const json cam = {
            {"name", "Main Camera"},
            {"id", "cam"},
            {"tag", "MainCamera"},
            {"transform", {{"position", {0, 0, Configs::CAM_Z}}}},
            {"components", json::array({json{{"type", "Camera"},
                                             {"_orthographic", true},
                                             {"_orthographicSize", 64},
                                             {"_nearClipPlane", 0.3},
                                             {"_farClipPlane", 1000}}})},
            {"children",
             json::array({json{{"name", "Hand"},
                               {"components", json::array({json{{"type", "HandController"},
                                                                {"id", "hand"},
                                                                {"_camera", {{"ref", "cam"}}},
                                                                {"_layerMask", 1 << Configs::LAYER_2D}}})}}})}};
        // Camera and kit go into one prefab, since the kit's _hand refers to the id "hand", which
        // is given under the camera. The camera is child 0 and the kit child 1, and the lookups
        // below count on that order.
        eng::GameObject* stage = Spawn("Stage", {{"children", json::array({cam, KitJson()})}});
        camera_ = stage->transform()->GetChild(0)->gameObject()->GetComponent<eng::Camera>();
        hand_ = camera_->transform()->GetChild(0)->gameObject()->GetComponent<HandController>();
        FindKit(stage->transform()->GetChild(1));
        engine_.RunFrames(2);
        // This kit has no opening animation to end in the setup call, so the call is made by hand,
        // after two frames in which the new objects can start.
        kit_->OnDoneSetup();
        engine_.Frame();
    }

    // Makes one anchor per slot and ties them by id, so entry i of _slotsData refers to the child
    // "slot" plus i. The loop runs to SLOT_COUNT, so a slot added to the controller gets its
    // anchor here too.
    void BuildDoll() {
        json slots = json::array();
        json anchors = json::array();
        for (int i = 0; i < ModelController::SLOT_COUNT; ++i) {
            const std::string id = "slot" + std::to_string(i);
            slots.push_back({{"_slot", {{"ref", id}}}});
            anchors.push_back({{"name", id}, {"id", id}, {"transform", {{"position", {0, 27, 0}}}}});
        }
        model_ = Spawn("Doll", {{"components", json::array({json{{"type", "ModelController"}, {"_slotsData", slots}}})},
                                {"children", anchors}})
                     ->GetComponent<ModelController>();
    }

    static json KitJson() {
        auto ref = [](const char* id) { return json{{"ref", id}}; };
        // The pans have no slot of their own because they never leave the case: tapping one makes
        // the hand take the brush, and the pan only becomes the selected makeup.
        const json pans = {{"name", "Pans"},
                           {"children", json::array({Tool("Pan0", "pan0", kPan0, {{"type", "MkCheeks"}}),
                                                     Tool("Pan1", "pan1", kPan1, {{"type", "MkCheeks"}})})}};
        // The brush has no collider and so cannot be tapped itself; it is fetched through a pan.
        // Its tip is a separate sprite, so the colour picked up can be read from it.
        const json brushSlot = {
            {"name", "BrushSlot"},
            {"id", "brushSlot"},
            {"transform", {{"position", {kBrushPlace.x, kBrushPlace.y, kBrushPlace.z}}}},
            {"children",
             json::array(
                 {json{{"name", "Brush"},
                       {"id", "brush"},
                       {"layer", Configs::LAYER_2D},
                       {"children",
                        json::array({json{{"name", "Tip"},
                                          {"id", "tip"},
                                          {"layer", Configs::LAYER_2D},
                                          {"components", json::array({json{{"type", "SpriteRenderer"}}})}}})}}})}};
        // Must stay the lipstick's first child, as the release test reads the cap through
        // GetChild(0). It starts closed.
        const json cap = {{"name", "Cap"},
                          {"id", "cap"},
                          {"transform", {{"position", {0, MkLips::CAP_CLOSE_Y, 0}}}},
                          {"components", json::array({json{{"type", "SpriteRenderer"}}})}};
        const json lipstick = Slot("lipSlot", kLipPlace,
                                   Tool("Lipstick", "lips", {0, 0, 0},
                                        {{"type", "MkLips"},
                                         {"_mkType", static_cast<int>(Configs::MAKE_UP_TYPE::LIPS)},
                                         {"_slot", ref("lipSlot")},
                                         {"_cap", ref("cap")},
                                         {"_index", 0}},
                                        json::array({cap})));
        // The id serves as the object's name as well. The index matches the option's entry in the
        // kit's _mkEyes list, 0 or 1 here.
        auto eye = [&](const char* slot, const char* id, eng::Vector3 at, int index) {
            return Slot(slot, at,
                        Tool(id, id, {0, 0, 0},
                             {{"type", "MkEyes"},
                              {"_mkType", static_cast<int>(Configs::MAKE_UP_TYPE::EYES)},
                              {"_slot", ref(slot)},
                              {"_index", index}}));
        };
        // Switched off as a group, so the templates are neither shown nor touched in the case. The
        // doll gets clones of them, which the tests confirm through IsClone.
        const json results = {
            {"name", "Results"},
            {"active", false},
            {"children",
             json::array({Result("cheek0", Configs::SLOT_ID::CHEEK), Result("cheek1", Configs::SLOT_ID::CHEEK),
                          Result("lips0", Configs::SLOT_ID::LIPS), Result("eyes0", Configs::SLOT_ID::EYES),
                          Result("eyes1", Configs::SLOT_ID::EYES)})}};
        const json tut = {{"name", "TutHand"},
                          {"id", "tut"},
                          {"active", false},
                          {"components", json::array({json{{"type", "TutorialHand"}}})}};
        const json next = {{"name", "Next"}, {"id", "next"}};
        return {
            {"name", "Kit"},
            {"components",
             json::array({json{{"type", "MakeupKit"},
                               {"_hand", {{"ref", "hand"}}},
                               {"_btnNext", ref("next")},
                               {"_brush", ref("brush")},
                               {"_brushSlot", ref("brushSlot")},
                               {"_mkCheeks", json::array({ref("cheek0"), ref("cheek1")})},
                               {"_mkLips", json::array({ref("lips0")})},
                               {"_mkEyes", json::array({ref("eyes0"), ref("eyes1")})},
                               {"_brushColor", json::array({json::array({kRose.r, kRose.g, kRose.b, kRose.a}),
                                                            json::array({kPeach.r, kPeach.g, kPeach.b, kPeach.a})})},
                               {"_brushBaseColor", json::array({kClean.r, kClean.g, kClean.b, kClean.a})},
                               {"_brushTip", ref("tip")},
                               {"_tutHand", ref("tut")}}})},
            {"children", json::array({pans, brushSlot, lipstick, eye("eyeSlot0", "Eyes0", kEye0, 0),
                                      eye("eyeSlot1", "Eyes1", kEye1, 1), results, tut, next})}};
    }

    // Finds the parts by child index, so it has to follow the order of the children in KitJson:
    // pans 0, brush slot 1, lipstick 2, eyes 3 and 4, results 5, tutorial hand 6, Next 7. The
    // results are passed over, since tests look at the doll instead.
    void FindKit(eng::Transform* t) {
        kit_ = t->gameObject()->GetComponent<MakeupKit>();
        pan0_ = t->GetChild(0)->GetChild(0)->gameObject()->GetComponent<MkCheeks>();
        pan1_ = t->GetChild(0)->GetChild(1)->gameObject()->GetComponent<MkCheeks>();
        brush_ = t->GetChild(1)->GetChild(0);
        tip_ = brush_->GetChild(0)->gameObject()->GetComponent<eng::SpriteRenderer>();
        lipSlot_ = t->GetChild(2);
        lips_ = lipSlot_->GetChild(0)->gameObject()->GetComponent<MkLips>();
        eyes0_ = t->GetChild(3)->GetChild(0)->gameObject()->GetComponent<MkEyes>();
        eyes1_ = t->GetChild(4)->GetChild(0)->gameObject()->GetComponent<MkEyes>();
        tut_ = t->GetChild(6)->gameObject();
        next_ = t->GetChild(7)->gameObject();
    }

    void Write(const std::string& path, const json& prefab) {
        EXPECT_TRUE(eng::FileUtil::WriteFileAtomic(root_ / (path + ".json"), prefab.dump()));
    }
    eng::GameObject* Spawn(const std::string& name, json prefab) {
        return testsupport::SpawnJsonPrefab(root_.path(), spawned_, name, std::move(prefab));
    }

    eng::InputSystem& Input() { return engine_.Service<eng::InputSystem>(); }
    // With 8 pixels a unit and the camera at x = 0, a point at x = -12 lands on 256 - 12 * 8 =
    // 160.
    eng::Vector2 Screen(eng::Vector3 world) const {
        const eng::Vector3 s = camera_->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Runs one frame per event, so a Down and an Up never fall into the same frame.
    void Press(Pointer::Type type, eng::Vector3 world) {
        Input().InjectPointer(Pointer{type, Screen(world)});
        engine_.Frame();
    }
    // Takes two frames, 0.125 s; tests that act while the hand is still on its way rely on it
    // being this short.
    void Tap(eng::Vector3 world) {
        Press(Pointer::Down, world);
        Press(Pointer::Up, world);
    }
    // Adding 0.5 rounds to the nearest whole frame: 1.0 s gives 16 frames, and 2.7 s is 43.2 steps
    // and gives 43.
    void Wait(double seconds) { engine_.RunFrames(static_cast<int>(seconds / kStep + 0.5)); }

    // Taps a tool and waits until the hand holds it (the brush also dips).
    void Fetch(eng::Vector3 place) {
        Tap(place);
        Wait(2.0);
        // A failed ASSERT leaves only this helper and the calling test runs on, so when several
        // checks fail, the first one reported is the one to look at.
        ASSERT_TRUE(kit_->IsHoldItem());
        ASSERT_TRUE(kit_->Interactable());
    }
    // Moves the finger to a point, lets the hand settle there and lifts the finger.
    void LiftAt(eng::Vector3 world) {
        Press(Pointer::Down, world);
        Press(Pointer::Move, world);
        // Checked before the finger is lifted, because the point of release decides what happens
        // to the tool.
        EXPECT_NEAR(hand_->TouchPos().x, world.x, 1e-4);
        EXPECT_NEAR(hand_->TouchPos().y, world.y, 1e-4);
        Press(Pointer::Up, world);
    }
    // Null means either no such slot or nothing worn in it. Tests compare the returned pointers to
    // tell a kept item from a replaced one.
    const ItemWearable* Worn(Configs::SLOT_ID id) const {
        const SlotData* slot = model_->GetSlot(id);
        return slot ? slot->Item() : nullptr;
    }
    static float Alpha(const eng::Component* c) { return c->GetComponent<eng::SpriteRenderer>()->color().a; }

    // Declared first, so it is destroyed last: the engine and the store are gone before the folder
    // that holds their files.
    wt_test::TempFolder root_{"makeup"};
    std::unique_ptr<eng::PreferenceStore> store_;
    eng::Engine engine_;
    int spawned_ = 0;
    eng::Camera* camera_ = nullptr;
    HandController* hand_ = nullptr;
    ModelController* model_ = nullptr;
    MakeupKit* kit_ = nullptr;
    MkCheeks* pan0_ = nullptr;
    MkCheeks* pan1_ = nullptr;
    eng::Transform* brush_ = nullptr;
    eng::SpriteRenderer* tip_ = nullptr;
    eng::Transform* lipSlot_ = nullptr;
    MkLips* lips_ = nullptr;
    MkEyes* eyes0_ = nullptr;
    MkEyes* eyes1_ = nullptr;
    eng::GameObject* tut_ = nullptr;
    eng::GameObject* next_ = nullptr;
};

// The scene is kept apart from the test class so that the table tests below can build a fresh
// KitScene for each case, which a fixture made once per test could not give them.
class MakeupKitTest : public ::testing::Test, public KitScene {};

TEST_F(MakeupKitTest, AnAppliedEyeOptionIsHiddenUntilAnotherOneReplacesIt) {
    Open(true);
    Fetch(kEye0);
    LiftAt(kFace);
    Wait(1.0);
    ASSERT_EQ(kit_->LastEquipedEyes(), eyes0_);
    EXPECT_FALSE(kit_->IsHoldItem());
    EXPECT_EQ(eyes0_->transform()->parent()->gameObject()->name(), "eyeSlot0");
    EXPECT_EQ(Alpha(eyes0_), 0.0f) << "the applied option is invisible in the kit";
    const ItemWearable* first = Worn(Configs::SLOT_ID::EYES);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsClone);

    // Tapped again: nothing is fetched and the doll keeps its eyes.
    const eng::Vector3 handAt = hand_->transform()->position();
    // The option is still in its slot, only transparent, so the tap does reach its place; the kit
    // has to turn it down because it is the one already applied.
    Tap(kEye0);
    Wait(1.0);
    EXPECT_EQ(kit_->SelectedMakeup(), nullptr);
    EXPECT_FALSE(kit_->IsHoldItem());
    EXPECT_TRUE(kit_->Interactable());
    // An exact comparison: even the start of a fetch would have moved the hand.
    EXPECT_EQ(hand_->transform()->position(), handAt);
    EXPECT_EQ(Worn(Configs::SLOT_ID::EYES), first);

    Fetch(kEye1);
    LiftAt(kFace);
    Wait(1.0);
    EXPECT_EQ(kit_->LastEquipedEyes(), eyes1_);
    EXPECT_EQ(Alpha(eyes1_), 0.0f);
    EXPECT_EQ(Alpha(eyes0_), 1.0f) << "the first option shows in the kit again";
    EXPECT_EQ(eyes0_->transform()->localPosition(), eng::Vector3(0, 0, 0));
    const ItemWearable* second = Worn(Configs::SLOT_ID::EYES);
    ASSERT_NE(second, nullptr);
    // A different object, so the second option's clone has taken the place of the first one in the
    // slot.
    EXPECT_NE(second, first);

    // Moving on puts every option back on show.
    kit_->ResetKit();
    EXPECT_EQ(kit_->LastEquipedEyes(), nullptr);
    EXPECT_EQ(Alpha(eyes1_), 1.0f);
}

TEST_F(MakeupKitTest, ABlushPanTappedWhileTheBrushReturnsIsIgnored) {
    Open(true);
    Fetch(kPan0);
    EXPECT_EQ(kit_->SelectedMakeup(), pan0_);
    EXPECT_EQ(tip_->color(), kRose) << "dipped in the first pan";
    EXPECT_EQ(brush_->parent(), hand_->transform());

    // Let go beside the pan: the hand takes the brush back, then the brush settles in 0.3 s.
    LiftAt(kPan0 + eng::Vector3(2, 0, 0));
    // Aims between two moments. The hand is done after RETURN_TIME, while the brush needs another
    // 0.3 s; the frame of the release and these two extra frames make 0.1875 s, so the brush is
    // still moving.
    Wait(MakeupKit::RETURN_TIME + 2 * kStep);
    ASSERT_FALSE(kit_->IsHoldItem());
    ASSERT_TRUE(kit_->Interactable());
    // The three conditions together are the point of the test: the hand is empty and the kit takes
    // input, so only the brush not being ready can hold back the next pan.
    ASSERT_FALSE(kit_->IsBrushReady()) << "the brush is still on its way to its place";
    EXPECT_EQ(tip_->color(), kClean);
    Tap(kPan1);
    EXPECT_EQ(kit_->SelectedMakeup(), nullptr);
    // Longer than the brush needs to settle, so a tap that had merely been put off would show up
    // as a held brush.
    Wait(1.5);
    EXPECT_FALSE(kit_->IsHoldItem()) << "the brush stays in the case";
    EXPECT_EQ(brush_->parent()->gameObject()->name(), "BrushSlot");
    EXPECT_TRUE(kit_->IsBrushReady());

    // Once it rests, the other pan takes it.
    Fetch(kPan1);
    EXPECT_EQ(kit_->SelectedMakeup(), pan1_);
    EXPECT_EQ(tip_->color(), kPeach);
}

TEST_F(MakeupKitTest, BlushIsBrushedOnAndTheBrushGoesHomeClean) {
    Open(true);
    Fetch(kPan1);
    LiftAt(kFace);
    EXPECT_FALSE(kit_->Interactable()) << "brushing";
    // The doll wears the blush from the frame of the release, while the strokes are still to come.
    const ItemWearable* cheeks = Worn(Configs::SLOT_ID::CHEEK);
    ASSERT_NE(cheeks, nullptr);
    EXPECT_TRUE(cheeks->IsClone);
    // The sum of all stages in order: approach, strokes, way back and brush settling. The extra
    // 0.25 s is four frames of slack for stages that end between two frames.
    Wait(MakeupKit::STROKE_APPROACH_TIME + MakeupKit::STROKE_COUNT * MakeupKit::STROKE_TIME + MakeupKit::RETURN_TIME +
         MakeupKit::BRUSH_RESET_TIME + 0.25);
    EXPECT_TRUE(kit_->Interactable());
    EXPECT_FALSE(kit_->IsHoldItem());
    EXPECT_EQ(kit_->SelectedMakeup(), nullptr);
    EXPECT_TRUE(kit_->IsBrushReady());
    EXPECT_EQ(brush_->parent()->gameObject()->name(), "BrushSlot");
    EXPECT_EQ(brush_->position(), kBrushPlace);
    EXPECT_EQ(tip_->color(), kClean);
    EXPECT_TRUE(next_->activeSelf());
}

TEST(MakeupKitCases, MovingOnPutsAToolThatIsOutBackInTheCase) {
    struct Case {
        const char* what;
        bool held;  // the hand holds it already, or is still on its way
    };
    for (const Case& c : {Case{"held", true}, Case{"being fetched", false}}) {
        SCOPED_TRACE(c.what);
        // A new scene per case, so nothing the first case left in the hand or the kit reaches the
        // second.
        KitScene fixture;
        fixture.Open(true);
        if (c.held) {
            fixture.Fetch(kLipPlace);
        } else {
            // Only two frames pass here, so the reset below comes while the hand is still
            // travelling.
            fixture.Tap(kLipPlace);
        }
        fixture.kit_->ResetKit();
        // As long as Fetch allows for a whole fetch. A fetch that the reset had failed to stop
        // would be finished by now and the lipstick would be in the hand.
        fixture.Wait(2.0);
        EXPECT_EQ(fixture.lips_->transform()->parent(), fixture.lipSlot_);
        EXPECT_EQ(fixture.lips_->transform()->localPosition(), eng::Vector3(0, 0, 0));
        EXPECT_FALSE(fixture.kit_->IsHoldItem());
        EXPECT_EQ(fixture.kit_->SelectedMakeup(), nullptr);
        EXPECT_TRUE(fixture.kit_->IsBrushReady());
    }
}

TEST_F(MakeupKitTest, GoingHomeHidesTheKitAndStillPutsTheToolBack) {
    Open(false);
    Fetch(kEye0);
    // Hides the whole kit along with the tutorial hand, as the next two checks show. The eye
    // option is in the hand at this point, and its way back has to finish although the kit's
    // object is inactive.
    kit_->DisableHandTut();
    EXPECT_FALSE(kit_->gameObject()->activeSelf());
    EXPECT_FALSE(tut_->activeSelf());
    Wait(1.0);
    EXPECT_EQ(eyes0_->transform()->parent()->gameObject()->name(), "eyeSlot0");
    EXPECT_EQ(Alpha(eyes0_), 1.0f);
    // Carrying an option does not apply it; that takes a release at the face.
    EXPECT_EQ(Worn(Configs::SLOT_ID::EYES), nullptr);
}

TEST(MakeupKitCases, WhereTheLipstickIsLetGoDecidesItsWay) {
    enum class Outcome { BackInCase, StillHeld, Applied };
    struct Case {
        const char* what;
        eng::Vector3 at;  // release point; the doll stands at the origin
        Outcome outcome;
    };
    // Pairs of points on either side of the two limits. The drop distance includes its limit: from
    // x = -2, a release at 5.5 goes back and one at 5.6 does not. The face starts strictly above
    // 25. 5.5 and 25 units are 44 and 200 whole pixels, so the conversion to the screen does not
    // blur the limits.
    const Case cases[] = {
        {"7.5 to the side of its place", kLipPlace + eng::Vector3(MakeupKit::DROP_THRESHOLD, 0, 0),
         Outcome::BackInCase},
        {"7.6 to the side, below the face", kLipPlace + eng::Vector3(7.6f, 0, 0), Outcome::StillHeld},
        {"25 above the doll, far from its place", {10, 25, 0}, Outcome::StillHeld},
        {"25.1 above the doll", {10, 25.1f, 0}, Outcome::Applied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitScene fixture;
        fixture.Open(true);
        fixture.Fetch(kLipPlace);
        EXPECT_EQ(fixture.lips_->transform()->parent(), fixture.hand_->transform());
        fixture.LiftAt(c.at);
        // Covers the longest way, which is applying, returning and closing the cap. The shorter
        // outcomes wait as long, so a tool that should stay in the hand has time to go wrong.
        fixture.Wait(MakeupKit::STROKE_APPROACH_TIME + MakeupKit::STROKE_COUNT * MakeupKit::STROKE_TIME +
                     MakeupKit::RETURN_TIME + MkLips::CAP_TIME + 0.25);
        const bool held = c.outcome == Outcome::StillHeld;
        EXPECT_EQ(fixture.kit_->IsHoldItem(), held);
        EXPECT_EQ(fixture.kit_->SelectedMakeup(), held ? fixture.lips_ : nullptr);
        EXPECT_EQ(fixture.lips_->transform()->parent(), held ? fixture.hand_->transform() : fixture.lipSlot_);
        // The only check that tells Applied from BackInCase, since both end with the lipstick in
        // its slot and the cap closed.
        EXPECT_EQ(fixture.Worn(Configs::SLOT_ID::LIPS) != nullptr, c.outcome == Outcome::Applied);
        if (!held) {
            EXPECT_EQ(fixture.lips_->transform()->localPosition(), eng::Vector3(0, 0, 0));
        }
        const eng::Transform* cap = fixture.lips_->transform()->GetChild(0);
        EXPECT_FLOAT_EQ(cap->localPosition().y, held ? MkLips::CAP_OPEN_Y : MkLips::CAP_CLOSE_Y)
            << "the cap is open only while the lipstick is out";
    }
}

TEST(MakeupKitCases, TheTutorialLoopsOnlyOnTheFirstOpening) {
    for (const bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "tutorial seen" : "first opening");
        // Starts before the scene exists, as the message is logged while Open runs.
        eng::Log::Capture log;
        KitScene fixture;
        fixture.Open(seen);
        EXPECT_EQ(log.Contains("Show Tut"), !seen);
        // Holds in both rounds: the first opening sets the flag itself, so the tutorial will not
        // come again.
        EXPECT_TRUE(UserData::CheckUniqueKey(Configs::IS_TUT_MAKEUP));
        EXPECT_EQ(fixture.next_->activeSelf(), seen) << "Next waits for the first tool on the first opening";
        // Into the second round of the loop: the pointer is on show again.
        fixture.Wait(2.2 + 0.5);
        EXPECT_EQ(fixture.tut_->activeSelf(), !seen);
        // When the tutorial was seen, the pointer has not been moved and is still at the origin,
        // where its prefab put it.
        EXPECT_EQ(fixture.tut_->transform()->position(), seen ? eng::Vector3(0, 0, 0) : MakeupKit::TUT_POS);

        // Taking a tool ends the loop; returning it shows Next.
        fixture.Fetch(kLipPlace);
        // Longer than the wait that reached the second round above, so a loop still running would
        // have brought the pointer back.
        fixture.Wait(3.0);
        EXPECT_FALSE(fixture.tut_->activeSelf());
        // Next is hidden while a tool is out, even in the round where it was on show from the
        // start.
        EXPECT_FALSE(fixture.next_->activeSelf());
        // One unit to the side is well inside the drop distance, so the lipstick goes back and is
        // not applied.
        fixture.LiftAt(kLipPlace + eng::Vector3(1, 0, 0));
        fixture.Wait(1.0);
        EXPECT_TRUE(fixture.next_->activeSelf());
        EXPECT_FALSE(fixture.tut_->activeSelf());
    }
}

}  // namespace

namespace {

// The case as the game ships it: opening ends in the setup call, every tool finds a result.
TEST(MakeupKitContent, TheShippedCaseOpensAndEveryToolHasAResult) {
    // Holds only the preferences, which start empty, so this counts as a first opening. The prefab
    // comes from the content folder.
    const wt_test::TempFolder root("makeup-case");
    eng::Engine engine(std::make_unique<eng::FixedStepClock>(kStep));
    {
        eng::PreferenceStore store(root / "prefs.db");
        eng::Prefs::SetStore(&store);
        // Unlike in KitScene, no further register calls follow: this one has to cover every type
        // the prefab needs.
        RegisterAllTypes();
        eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
        eng::Log::Capture log;
        auto prefab = eng::Resources::Load<eng::Prefab>("prefabs/makeup/MakeupKit");
        ASSERT_NE(prefab, nullptr);
        eng::GameObject* go = eng::Instantiate(prefab);
        ASSERT_NE(go, nullptr);
        MakeupKit* kit = go->GetComponent<MakeupKit>();
        ASSERT_NE(kit, nullptr);
        EXPECT_FALSE(kit->Interactable()) << "opening";
        engine.RunFrames(static_cast<int>(1.0 / kStep));
        EXPECT_TRUE(kit->Interactable()) << "the opening animation ends in the setup";
        EXPECT_TRUE(log.Contains("Show Tut"));

        const auto tools = go->GetComponentsInChildren<eng::Behaviour>(true);
        // Per type, the tools' indices are exactly those of the four results.
        std::set<int> indices[3];
        for (eng::Behaviour* b : tools) {
            // The tools share the IMakeup interface but are of different component types, so all
            // behaviours are walked and those without the interface are skipped.
            const IMakeup* tool = dynamic_cast<IMakeup*>(b);
            if (!tool) continue;
            // insert reports false in second when the index is already there, so two tools of one
            // type with the same index fail here. The type's number is used as the array position
            // and must lie between 0 and 2.
            EXPECT_TRUE(indices[static_cast<int>(tool->MkType())].insert(tool->Index()).second)
                << b->gameObject()->name() << " repeats an index";
        }
        // Comparing whole sets catches a missing index as well as one beyond the four results.
        for (const std::set<int>& used : indices) EXPECT_EQ(used, (std::set<int>{0, 1, 2, 3}));
        EXPECT_FALSE(log.ContainsPart("TW Error: MakeupKit has no brush")) << "brush and its place are wired";

        kit->HideKit();
        // Input is off at once, while the closing movement still needs the frames that follow.
        EXPECT_FALSE(kit->Interactable());
        EXPECT_FALSE(kit->IsEnable());
        engine.RunFrames(static_cast<int>(1.0 / kStep));
        EXPECT_LT(go->transform()->GetChild(0)->localPosition().y, -10.0f) << "the case has closed";
        // The kit is destroyed, and a frame run to carry that out, while the preference store is
        // still attached.
        eng::Destroy(go);
        engine.Frame();
        // The store is local to this block, so Prefs must drop its pointer before the block ends.
        eng::Prefs::SetStore(nullptr);
    }
    eng::Resources::Clear();
}

}  // namespace
