/*
 * Plays the choice of a doll from the opening of the stage to the handover to the story flow, by
 * injecting pointer events and running frames of 0.05 s. Every test starts with Open, which builds
 * a fresh flow and shows the stage; Choose, ChooseAndWaitForSwipe, Swipe and FinishLine then lead
 * it on, in that order. The helpers share flow_, game_ and stage_, which hold nothing usable
 * before Open. Helpers also spend time: Tap runs one frame and Swipe four, which counts wherever a
 * test checks a moment.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/EventSystem.h"
#include "game/core/CameraController.h"
#include "game/core/Configs.h"
#include "game/core/LanguageEvent.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/dressup/ModelController.h"
#include "game/localization/Localization.h"
#include "game/shell/TutorialHand.h"
#include "game/shell/UIManager.h"
#include "game/story/ChatBox.h"
#include "game/story/GameController.h"
#include "game/story/IScriptedEvent.h"
#include "game/story/PaperTear.h"
#include "game/story/SelectModel.h"
#include "tests/support/InterfaceFixture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Twenty frames make a second, so a card scrolling 6 units a second moves 0.3 units a frame. No
// check on a moving card can be finer than that.
constexpr double kStep = 0.05;
constexpr int kScreenW = 540, kScreenH = 960;
// Slack for positions and scales that are reached by many small float steps.
constexpr float kEps = 1e-3f;

// Goes through the target's components in order and returns the first that implements
// IScriptedEvent. A missing target and a target without such a component both give nullptr, so the
// caller cannot tell them apart.
IScriptedEvent* PerformerOf(const ScriptedEvent& se) {
    eng::GameObject* target = se.Target.get();
    if (!target) return nullptr;
    for (eng::Component* c : target->GetComponents<eng::Component>())
        if (auto* performer = dynamic_cast<IScriptedEvent*>(c)) return performer;
    return nullptr;
}

// The doll selection of the real content on a fixed clock: the main camera with its controller,
// the label tables, the sound manager, an interface button at the left edge of the screen, and
// the story flow's controller (switched off, so it only routes the dialogue and takes the doll).
class SelectModelTest : public ::testing::Test {
protected:
    // The world comes first because engine_ is taken from it. Screen size, level and language are
    // set before the prefabs are made, so whatever these read on creation is already the test's
    // own. The frame at the end runs the new objects once before a test opens the stage.
    SelectModelTest()
        : world_({.step = kStep,
                  .width = kScreenW,
                  .height = kScreenH,
                  .folderTag = "select",
                  .resetStatics = [] { ResetSingletons(); }}),
          engine_(&world_.engine()) {
        input().SetScreenSize(kScreenW, kScreenH);
        input().SetWindowSize(kScreenW, kScreenH);
        UserData::CurrentLevel(1);
        UserData::LanguageId(0);

        eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/main/MainCamera"));
        eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/main/Localization"));
        // Kept because the tear test looks for the SoundAudio child below it.
        sfx_ = eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/main/SFXManager"));
        eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
        // 200 x 200 pixels at the left edge, half way up.
        Build({{"name", "Canvas"},
               {"layer", Configs::LAYER_UI},
               {"transform", {{"type", "RectTransform"}}},
               {"components", json::array({json{{"type", "Canvas"}, {"_renderMode", "ScreenSpaceOverlay"}}})},
               {"children", json::array({json{
                                {"name", "Button"},
                                {"layer", Configs::LAYER_UI},
                                {"transform",
                                 {{"type", "RectTransform"},
                                  {"anchorMin", {0, 0.5}},
                                  {"anchorMax", {0, 0.5}},
                                  {"pivot", {0, 0.5}},
                                  {"sizeDelta", {200, 200}}}},
                                {"components", json::array({json{{"type", "Image"}}, json{{"type", "Button"}}})}}})}});
        engine_->Frame();
    }

    // Static because the world's reset callback captures nothing and so has no fixture to call it
    // on. The instances are statics that outlive a test, and one left set would reach into the
    // next.
    static void ResetSingletons() {
        GameController::Reset();
        CameraController::Reset();
        SFXManager::Reset();
        Localization::Reset();
        UIManager::Reset();
        LanguageEvent::languageEventManager.reset();
    }

    static eng::GameObject* Build(const json& tree) { return testsupport::InterfaceWorld::Build(tree); }

    // The stage as the main scene has it, opened as a new player's loading opens it. `dialogue`
    // replaces the authored introduction (its targets name the stage's ids as "select/...").
    void Open(const json& dialogue = nullptr) {
        // Closing first lets a test call Open in a loop, with new cards, a new doll and its own
        // dialogue for each case.
        Close();
        json stage = {{"prefab", "prefabs/select/SelectModel"}, {"id", "select"}, {"active", false}};
        // Null keeps the authored lines. An empty array is not null, so it does replace them, with
        // no lines at all.
        if (!dialogue.is_null())
            stage["overrides"] = {{".", {{"components", {{"SelectModel", {{"_scriptedEvent", dialogue}}}}}}}};
        // The controller gets the stage through the "select" reference, and the stage stays
        // inactive until ShowSelectModel opens it at the end.
        flow_ = Build(
            {{"name", "Flow"},
             {"children", json::array({json{{"name", "GameController"},
                                            {"components", json::array({json{{"type", "GameController"},
                                                                             {"enabled", false},
                                                                             {"_selectModel", {{"ref", "select"}}}}})}},
                                       stage})}});
        // A failed check here leaves Open alone; the calling test goes on after it.
        ASSERT_NE(flow_, nullptr);
        game_ = flow_->transform()->Find("GameController")->gameObject()->GetComponent<GameController>();
        stage_ = flow_->transform()->Find("SelectModel")->gameObject()->GetComponent<SelectModel>();
        ASSERT_NE(game_, nullptr);
        ASSERT_NE(stage_, nullptr);
        // Card indexes this list without a range check and the tests use 0 to 3, so the count is
        // settled here.
        ASSERT_EQ(stage_->ListModel().size(), 4u);
        game_->ShowSelectModel();
    }

    // Does nothing when no stage is open. A torn doll has left the flow's tree and would survive
    // into the next case, so it is destroyed separately; a doll still below flow_ goes with it.
    void Close() {
        if (!flow_) return;
        // This has to come before flow_ is destroyed, because stage_ is part of that tree.
        if (stage_ && stage_->SelectedModel() && !stage_->SelectedModel()->transform()->IsChildOf(flow_->transform()))
            eng::Destroy(stage_->SelectedModel()->gameObject());
        eng::Destroy(flow_);
        // flow_ alone tells whether a stage is open. game_ and stage_ keep their old values until
        // Open sets them again and must not be used in between.
        flow_ = nullptr;
        engine_->Frame();
    }

    eng::InputSystem& input() { return engine_->Service<eng::InputSystem>(); }
    // Rounds instead of cutting off: 0.35 s is 7 frames, and a quotient that comes out just below
    // 7 would otherwise lose one.
    void Run(double seconds) { engine_->RunFrames(static_cast<int>(std::lround(seconds / kStep))); }
    // The condition is tested before each frame, so one that already holds costs no time. A limit
    // of 2 s allows 41 frames, then a last test decides.
    bool RunUntil(const std::function<bool()>& pred, double limit) {
        for (int frames = 0; frames * kStep <= limit; ++frames) {
            if (pred()) return true;
            engine_->Frame();
        }
        return pred();
    }

    PaperTear* Card(int k) const { return stage_->ListModel()[static_cast<std::size_t>(k)].get(); }
    ChatBox* Pickme(int k) const { return stage_->TextPickme()[static_cast<std::size_t>(k)].get(); }
    // Finds the bubble by name, so k is the bubble's own number and not its place in the dialogue:
    // a replaced dialogue may well begin with bubble 1.
    ChatBox* Line(int k) const {
        return flow_->transform()
            ->Find("SelectModel/Dialog/Line" + std::to_string(k))
            ->gameObject()
            ->GetComponent<ChatBox>();
    }
    // Reads the object's own flag, so a bubble below an inactive parent still counts as shown. A
    // null box counts as hidden.
    static bool Shown(const ChatBox* box) { return box && box->gameObject()->activeSelf(); }
    eng::Camera* Cam() const { return eng::Camera::main(); }

    // The point holds for the current frame. Cards scroll, so it has to be worked out right before
    // the tap that uses it.
    eng::Vector2 ScreenOf(const eng::Vector3& world) const {
        const eng::Vector3 s = Cam()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Press and release arrive in the same frame at the same point, so there is no drag in
    // between.
    void Tap(eng::Vector2 at) {
        input().InjectPointer(eng::PointerEvent{eng::PointerEvent::Down, at});
        input().InjectPointer(eng::PointerEvent{eng::PointerEvent::Up, at});
        engine_->Frame();
    }
    void TapCard(int k) { Tap(ScreenOf(Card(k)->transform()->position())); }

    // Opens the stage, lets the first second pass and chooses card k once it is well on screen.
    void Choose(int k) {
        // Taps choose nothing before the stage is enabled, and a card more than 8 units out may be
        // off the screen. The 12 s leave about 66 units of scrolling after the first second for
        // card k to come round.
        ASSERT_TRUE(
            RunUntil([&] { return stage_->IsEnable() && std::abs(Card(k)->transform()->position().x) < 8; }, 12));
        TapCard(k);
        // TapCard has already run the frame that handles the touch, so the choice must stand now.
        ASSERT_EQ(stage_->SelectedPaper(), Card(k));
    }
    // Chooses card 0 and waits until swipes are watched.
    void ChooseAndWaitForSwipe() {
        Choose(0);
        // A swipe made earlier would be ignored, as the stage begins to watch for one about a
        // second after the choice.
        ASSERT_TRUE(RunUntil([&] { return stage_->IsCheckDrag(); }, 2));
    }
    // Press, move and release go into separate frames so that the stage sees the pointer held
    // between two places. Screen y grows upwards, so a swipe down has the smaller y in `to`.
    void Swipe(eng::Vector2 from, eng::Vector2 to) {
        input().InjectPointer(eng::PointerEvent{eng::PointerEvent::Down, from});
        engine_->Frame();
        input().InjectPointer(eng::PointerEvent{eng::PointerEvent::Move, to});
        engine_->Frame();
        engine_->Frame();
        input().InjectPointer(eng::PointerEvent{eng::PointerEvent::Up, to});
        engine_->Frame();
    }
    // The tear takes the doll out of its card and leaves it without a parent, and that is the sign
    // used here. Before a choice there is no doll, which counts as not torn.
    bool Torn() const {
        const ModelController* doll = stage_->SelectedModel();
        return doll && doll->transform()->parent() == nullptr;
    }
    // Taps a speaking line away and waits for the next report.
    void FinishLine(int k) {
        ASSERT_TRUE(RunUntil([&] { return Line(k)->IsEnable(); }, 2)) << "line " << k;
        // Gives the bubble twelve frames of speaking before the tap.
        Run(0.6);
        // This point is clear of the button, which covers x 0 to 200 and y 380 to 580; a tap there
        // would land on the interface.
        Tap({270, 150});
        ASSERT_TRUE(RunUntil([&] { return !Line(k)->gameObject()->activeSelf(); }, 2)) << "line " << k;
    }

    // Declared before engine_, whose initialiser reads it.
    testsupport::InterfaceWorld world_;
    eng::Engine* engine_ = nullptr;
    eng::GameObject* sfx_ = nullptr;
    eng::GameObject* flow_ = nullptr;
    GameController* game_ = nullptr;
    SelectModel* stage_ = nullptr;
};

TEST_F(SelectModelTest, EveryCardHoldsItsDollAndSpeaksInEveryLanguage) {
    Open();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Card(k)->Index(), k) << "a card's Index is its place";
        ASSERT_NE(Card(k)->GetModel(), nullptr);
        // The names count from 1: card 0 holds Doll1 and card 3 holds Doll4.
        EXPECT_EQ(Card(k)->GetModel()->gameObject()->name(), "Doll" + std::to_string(k + 1))
            << "card k holds doll template k";
        EXPECT_TRUE(Card(k)->GetModel()->transform()->IsChildOf(Card(k)->transform()));
    }
    EXPECT_GE(stage_->Dialogue().size(), 3u) << "an introduction of at least three lines";
    for (const ScriptedEvent& se : stage_->Dialogue()) EXPECT_NE(PerformerOf(se), nullptr) << "every line is a bubble";
    // The invitations (0..3) and the introduction (4..) exist in all four languages.
    const Localization* localization = Localization::Instance();
    ASSERT_NE(localization, nullptr);
    for (int language = 0; language < Localization::LANGUAGE_COUNT; ++language) {
        // The lookup below takes no language, so the profile has to be switched before it.
        UserData::LanguageId(language);
        // With three introduction lines the ids run from 0 to 6.
        for (int id = 0; id < 4 + static_cast<int>(stage_->Dialogue().size()); ++id) {
            const auto line = localization->GetBoxChatLocalizeData(Configs::LOCALIZE_TYPE::SELLECT, id);
            ASSERT_TRUE(line.has_value()) << "language " << language << " line " << id;
            EXPECT_FALSE(line->TextData.empty()) << "language " << language << " line " << id;
        }
    }
}

// The checks fall at 0.35, 0.9, 1.2 and 2.2 s after opening; after that card 0 is followed frame
// by frame.
TEST_F(SelectModelTest, CardsDropInOneAfterAnotherThenScrollLeftInAnEndlessBand) {
    Open();
    const float xs[] = {Card(0)->transform()->position().x, Card(1)->transform()->position().x,
                        Card(2)->transform()->position().x, Card(3)->transform()->position().x};
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(Card(k)->transform()->position().y, PaperTear::START_Y) << k;
    Run(0.35);
    EXPECT_LT(Card(0)->transform()->position().y, PaperTear::START_Y) << "the first card falls at once";
    EXPECT_LT(Card(1)->transform()->position().y, PaperTear::START_Y) << "the second 0.2 s later";
    EXPECT_FLOAT_EQ(Card(2)->transform()->position().y, PaperTear::START_Y) << "the third waits 0.4 s";
    EXPECT_FLOAT_EQ(Card(3)->transform()->position().y, PaperTear::START_Y) << "the fourth waits 0.6 s";
    Run(0.55);
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(Card(k)->transform()->position().x, xs[k]) << "no scrolling in the first second";
    // The last card starts at 0.6 s, so at 1.2 s it has had 0.6 s to land.
    Run(0.3);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(Card(k)->transform()->position().y, 0.0f, kEps) << k;
    // Measured once scrolling is under way, so that twenty full steps of 0.3 units add up to
    // SPEED.
    const float before = Card(1)->transform()->position().x;
    Run(1.0);
    EXPECT_NEAR(before - Card(1)->transform()->position().x, PaperTear::SPEED, kEps) << "6 units a second, leftwards";

    // The first card leaves on the left and comes back on the right.
    float previous = Card(0)->transform()->position().x;
    bool wrapped = false;
    // The 200 frames are 10 s, or 60 units of scrolling, for card 0 to reach the left bound.
    for (int frame = 0; frame < 200 && !wrapped; ++frame) {
        engine_->Frame();
        const eng::Vector3 now = Card(0)->transform()->position();
        // Scrolling lowers x, so a rise from one frame to the next can only be the wrap.
        if (now.x > previous) {
            wrapped = true;
            // The last place before the wrap lies between -30 and -29.7, since one more step of
            // 0.3 has to pass the bound.
            EXPECT_GE(previous, PaperTear::LEFT_BOUND) << "it wraps the frame it passes x = -30";
            EXPECT_LT(previous - PaperTear::SPEED * kStep, PaperTear::LEFT_BOUND);
            EXPECT_EQ(now, PaperTear::WRAP_POS);
            // The wrap arms the hint again, and the next crossing of x = 0 uses it up, as the end
            // of this test checks.
            EXPECT_TRUE(Card(0)->IsShowTut());
        }
        previous = now.x;
    }
    ASSERT_TRUE(wrapped);
    EXPECT_FALSE(Shown(Pickme(0)));
    ASSERT_TRUE(RunUntil([&] { return Shown(Pickme(0)); }, 10)) << "its hint again on its next pass";
    // The hint comes in the frame in which the card crosses x = 0, so the card is at most one step
    // of 0.3 beyond it.
    EXPECT_LT(Card(0)->transform()->position().x, 0.0f);
    EXPECT_GT(Card(0)->transform()->position().x, -PaperTear::SPEED * kStep - kEps);
    EXPECT_FALSE(Card(0)->IsShowTut());
}

TEST_F(SelectModelTest, EachPassingCardShowsThePointerAndOnlyItsOwnInvitation) {
    Open();
    // The first card starts left of x = 0: its hint comes with the first scrolling frame.
    ASSERT_TRUE(RunUntil([&] { return stage_->IsEnable(); }, 2));
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(Shown(Pickme(k)));
    engine_->Frame();
    ASSERT_TRUE(Shown(Pickme(0)));
    for (int k = 1; k < 4; ++k) EXPECT_FALSE(Shown(Pickme(k)));
    TutorialHand* tut = stage_->TutHand();
    ASSERT_TRUE(tut->gameObject()->activeSelf());
    // Read in the frame in which the hint appeared, because the card scrolls on afterwards.
    const eng::Vector3 card = Card(0)->transform()->position();
    EXPECT_NEAR(glm::distance(tut->transform()->position(), eng::Vector3(card.x - 3, card.y, 0)), 0.0f, kEps);
    // Counted from the hint, the next checks fall at 0.3, 1.5 and 1.65 s: the pointer is fully in
    // at the first and gone at the second, and the invitation goes at the third.
    Run(0.3);
    EXPECT_FLOAT_EQ(tut->Opacity(), 1.0f) << "faded in";
    Run(1.2);
    EXPECT_TRUE(Shown(Pickme(0))) << "the invitation stays 1.65 s";
    EXPECT_FALSE(tut->gameObject()->activeSelf()) << "the pointer faded out 0.65 s after it faded in";
    Run(0.15);
    EXPECT_FALSE(Shown(Pickme(0)));

    ASSERT_TRUE(RunUntil([&] { return Shown(Pickme(1)); }, 3));
    EXPECT_LT(Card(1)->transform()->position().x, 0.0f) << "the next card has just passed x = 0";
    EXPECT_GT(Card(1)->transform()->position().x, -PaperTear::SPEED * kStep - kEps);
    for (int k : {0, 2, 3}) EXPECT_FALSE(Shown(Pickme(k))) << k;
    EXPECT_TRUE(tut->gameObject()->activeSelf());
}

TEST_F(SelectModelTest, OnlyATapOnACardAfterTheFirstSecondChoosesIt) {
    // No step chooses card 3, so an index that is still 3 shows that the tap stored nothing.
    UserData::ModelIndex(3);
    Open();
    // `where` is a function because the cards move: it is called after the wait, right before the
    // tap.
    const struct {
        const char* what;
        double at;  // seconds after opening
        std::function<eng::Vector2()> where;
        int chosen;  // -1: nothing
    } steps[] = {
        {"a card during the first second", 0.7, [&] { return ScreenOf(Card(0)->transform()->position()); }, -1},
        {"the gap between two cards", 1.3,
         [&] {
             // At 1.3 s this point lies between two cards. If the speed or the spacing of the
             // cards changes, the place or the time has to follow.
             return ScreenOf({0.3f, 0, 0});
         },
         -1},
        {"a card under the interface", 1.4, [&] { return eng::Vector2(100, 480); }, -1},
        {"a card", 1.5, [&] { return ScreenOf(Card(1)->transform()->position()); }, 1},
        {"another card once one is chosen", 1.6, [&] { return ScreenOf(Card(0)->transform()->position()); }, 1},
    };
    double now = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // `at` counts from the opening, so only the rest up to it is waited for. The step at 1.3 s
        // ends at 1.35, as its tap takes a frame, and the step at 1.4 s then waits one frame.
        Run(s.at - now);
        Tap(s.where());
        now = s.at + kStep;
        if (s.chosen < 0) {
            EXPECT_EQ(stage_->SelectedPaper(), nullptr);
            EXPECT_EQ(UserData::ModelIndex(), 3);
        } else {
            EXPECT_EQ(stage_->SelectedPaper(), Card(s.chosen));
            EXPECT_EQ(UserData::ModelIndex(), s.chosen);
        }
    }
}

TEST_F(SelectModelTest, ChoosingACardKeepsTheChoiceAtOnceAndLeadsIntoTheSwipeHint) {
    Open();
    Choose(2);
    // Stored before any tear: a profile read afresh from disk already has it.
    EXPECT_EQ(eng::PreferenceStore(world_.dir() / "prefs.db").GetInt(Configs::SELECTED_MODEL_INDEX, -1), 2);
    EXPECT_EQ(stage_->SelectedModel(), Card(2)->GetModel());
    EXPECT_FALSE(stage_->IsCheckSelect());
    EXPECT_FALSE(stage_->IsCheckDrag());
    EXPECT_FALSE(stage_->TutHand()->gameObject()->activeSelf());
    // The chosen card is in this loop too: after a choice no card scrolls or has a collider to be
    // hit.
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(Shown(Pickme(k)));
        EXPECT_FALSE(Card(k)->IsMove);
        EXPECT_FALSE(Card(k)->Bg()->activeSelf());
        EXPECT_FALSE(Card(k)->Collider()->enabled());
    }
    // The cards not chosen are out 0.55 s after the choice; the chosen one has arrived and grown
    // at 1.05 s.
    Run(0.55);
    for (int k : {0, 1, 3}) EXPECT_NEAR(Card(k)->transform()->position().y, PaperTear::DROP_OUT_Y, kEps) << k;
    Run(0.5);
    EXPECT_NEAR(glm::distance(Card(2)->transform()->position(), PaperTear::SELECTED_POS), 0.0f, kEps);
    EXPECT_NEAR(Card(2)->transform()->localScale().x, Configs::MODEL_SCALE_SELETED, kEps);
    EXPECT_TRUE(stage_->IsCheckDrag()) << "swipes count one second after the choice";

    // The hint: after 0.5 s the icon, and the pointer 1.5 left of it sliding from y 8 to -8.
    const eng::GameObject* icon = stage_->SwipeIcon();
    EXPECT_FALSE(icon->activeSelf());
    Run(0.5);
    ASSERT_TRUE(icon->activeSelf());
    // Taken once and compared again at the end, so the pointer has to come back to the very place
    // it started from.
    const eng::Vector3 top{icon->transform()->position().x - 1.5f, 8, icon->transform()->position().z};
    EXPECT_NEAR(glm::distance(stage_->TutHand()->transform()->position(), top), 0.0f, kEps);
    // Counted from the icon's appearance, the pointer is on its way at 1 s, at the bottom at 2 s
    // and back at the top at 3.05 s, where the next pass begins.
    Run(1.0);
    EXPECT_NEAR(glm::distance(Cam()->transform()->position(), eng::Vector3(4, 0, Configs::CAM_Z)), 0.0f, kEps);
    EXPECT_LT(stage_->TutHand()->transform()->position().y, 8.0f);
    Run(1.0);
    EXPECT_NEAR(stage_->TutHand()->transform()->position().y, -8.0f, kEps);
    Run(1.05);
    EXPECT_NEAR(glm::distance(stage_->TutHand()->transform()->position(), top), 0.0f, kEps) << "and again";
}

TEST_F(SelectModelTest, OnlyASwipeOfMoreThan100PixelsDownTearsThePaper) {
    // The distance counts in y alone and must exceed 100: 600 to 500 is too short, 600 to 499 is
    // enough, and 700 to 560 makes 140 even though the pointer also goes 250 sideways.
    const struct {
        const char* what;
        eng::Vector2 from, to;
        bool tears;
    } cases[] = {
        {"exactly 100 pixels down", {270, 600}, {270, 500}, false},
        {"101 pixels down", {270, 600}, {270, 499}, true},
        {"down and sideways", {400, 700}, {150, 560}, true},
        {"up", {270, 300}, {270, 800}, false},
        {"sideways", {60, 500}, {500, 500}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        ChooseAndWaitForSwipe();
        Swipe(c.from, c.to);
        EXPECT_EQ(Torn(), c.tears);
        // A swipe that tears nothing leaves the stage watching for another one.
        EXPECT_EQ(stage_->IsCheckDrag(), !c.tears);
        if (!c.tears) continue;
        EXPECT_FALSE(stage_->IsEnable());
        EXPECT_FALSE(stage_->SwipeIcon()->activeSelf());
        EXPECT_FALSE(stage_->TutHand()->gameObject()->activeSelf());
        const eng::Transform* doll = stage_->SelectedModel()->transform();
        EXPECT_NEAR(glm::distance(doll->position(), PaperTear::MODEL_POS), 0.0f, kEps);
        // With no parent, the local scale is the doll's whole size; nothing from the card is
        // multiplied in any more.
        EXPECT_NEAR(doll->localScale().x, Configs::MODEL_SCALE_SELETED, kEps);
        EXPECT_TRUE(Card(0)->GetComponent<eng::Animator>()->IsInState(PaperTear::TEAR_STATE));
    }
    // A press on the interface starts no swipe, neither from itself nor from an older press.
    Open();
    ChooseAndWaitForSwipe();
    // This swipe goes up and tears nothing, but its press was at y 600. The press on the button
    // then drags from 480 to 300, which is 180 down from itself and 300 down from the older press.
    // Both exceed 100, and still the paper must hold.
    Swipe({270, 600}, {270, 700});
    input().InjectPointer(eng::PointerEvent{eng::PointerEvent::Down, {100, 480}});
    Run(0.1);
    input().InjectPointer(eng::PointerEvent{eng::PointerEvent::Move, {100, 300}});
    Run(0.1);
    EXPECT_FALSE(Torn());
    input().InjectPointer(eng::PointerEvent{eng::PointerEvent::Up, {100, 300}});
    Run(0.1);
    Swipe({270, 800}, {270, 300});
    EXPECT_TRUE(Torn()) << "a fresh swipe still tears";
}

TEST_F(SelectModelTest, TheTearFreesTheDollAndTheIntroductionHandsItToDressing) {
    Open();
    ChooseAndWaitForSwipe();
    // Kept here because the checks go on after the stage has closed and given the doll away.
    ModelController* doll = stage_->SelectedModel();
    eng::AudioSource* sound = sfx_->transform()->Find("SoundAudio")->gameObject()->GetComponent<eng::AudioSource>();
    // Silence before the swipe shows that the sound heard after it belongs to the tear.
    EXPECT_FALSE(sound->isPlaying());
    Swipe({270, 700}, {270, 400});
    ASSERT_TRUE(Torn());
    EXPECT_TRUE(sound->isPlaying()) << "the tear sounds";
    Run(0.3);
    const eng::Transform* left = Card(0)->transform()->Find("Front/Paper/Left");
    const eng::Transform* right = Card(0)->transform()->Find("Front/Paper/Right");
    EXPECT_LT(left->position().x, right->position().x - 1) << "the halves part";
    Run(0.6);
    EXPECT_FALSE(Card(0)->gameObject()->activeSelf()) << "hidden at the end of the tear";
    // If the doll were still a child of the card, hiding the card would have hidden it as well.
    EXPECT_TRUE(doll->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Shown(Line(0))) << "two seconds pass before the introduction";

    Run(1.2);
    EXPECT_NEAR(glm::distance(Cam()->transform()->position(), eng::Vector3(0, 0, Configs::CAM_Z)), 0.0f, kEps);
    ASSERT_TRUE(RunUntil([&] { return Shown(Line(0)); }, 0.3));
    EXPECT_TRUE(Line(0)->IsEnable()) << "the first line speaks";
    EXPECT_EQ(Line(0)->TextToWrite(), "Yay, you picked me! Thank you!");
    // The shake is caught 0.1 s after the line appears and must have settled at 0.45 s.
    Run(0.1);
    EXPECT_GT(std::abs(doll->transform()->localEulerAngles().z), 0.01f) << "the doll shakes with its line";
    Run(0.35);
    EXPECT_NEAR(doll->transform()->localEulerAngles().z, 0.0f, kEps);

    const int lines = static_cast<int>(stage_->Dialogue().size());
    for (int k = 0; k < lines; ++k) {
        SCOPED_TRACE(k);
        // Checked before the bubble is waited for, so the index has to move on as soon as the
        // previous bubble is hidden.
        EXPECT_EQ(stage_->CurrentDialog(), k);
        for (int j = k + 1; j < lines; ++j) EXPECT_FALSE(Shown(Line(j)));
        FinishLine(k);
    }
    // The story flow has the doll and dresses it; the stage has closed.
    Run(0.05);
    EXPECT_EQ(game_->CurrentModel(), doll);
    EXPECT_FALSE(stage_->gameObject()->activeSelf());
    EXPECT_TRUE(doll->gameObject()->activeInHierarchy()) << "the doll lives on outside the stage";
    EXPECT_TRUE(UserData::CheckUniqueKey(Configs::IS_PLAYED));
    // Gives the flow time to bring the doll from its place in the selection to its place and size
    // for dressing.
    Run(0.55);
    EXPECT_NEAR(glm::distance(doll->transform()->localPosition(), eng::Vector3(0, 15.5f, 0)), 0.0f, kEps);
    EXPECT_NEAR(doll->transform()->localScale().x, Configs::MODEL_SCALE, kEps);
    EXPECT_EQ(UserData::ModelIndex(), 0);
}

TEST_F(SelectModelTest, ALineNobodyPerformsIsSkippedAndNoLinesHandOverAtOnce) {
    const json line0 = {{"Target", {{"ref", "select/line0"}}}, {"ScriptType", "START"}};
    const json line1 = {{"Target", {{"ref", "select/line1"}}}, {"ScriptType", "START"}};
    const json empty = {{"Target", nullptr}, {"ScriptType", "START"}};
    // This target exists but has no component that can perform, which is a different case from a
    // null target with the same outcome.
    const json noPerformer = {{"Target", {{"ref", "select/swipeIcon"}}}, {"ScriptType", "START"}};
    // `spoken` holds bubble numbers, while the log counts places in the dialogue: in the first
    // case bubbles 0 and 1 speak from places 0 and 2, and place 1 is the one reported.
    const struct {
        const char* what;
        json dialogue;
        std::vector<int> spoken;  // the bubbles that speak, in order
        const char* log;
    } cases[] = {
        {"a line without a target", json::array({line0, empty, line1}), {0, 1}, "line 1 has no performer; skipped"},
        {"a line whose target cannot speak",
         json::array({noPerformer, line1}),
         {1},
         "line 0 has no performer; skipped"},
        {"no lines at all", json::array(), {}, "has no dialogue; dressing starts at once"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts before the stage opens so that no message is missed, and lasts for one case so
        // that an earlier case's text cannot satisfy the check.
        eng::Log::Capture capture;
        Open(c.dialogue);
        ChooseAndWaitForSwipe();
        ModelController* doll = stage_->SelectedModel();
        Swipe({270, 700}, {270, 400});
        ASSERT_TRUE(Torn());
        // Lets the pause before the introduction pass. Without lines the loop below does nothing,
        // and the handover has to come without a tap.
        Run(2.0);
        for (int k : c.spoken) FinishLine(k);
        Run(0.05);
        EXPECT_EQ(game_->CurrentModel(), doll) << "the doll is handed over";
        EXPECT_FALSE(stage_->gameObject()->activeSelf());
        EXPECT_TRUE(capture.ContainsPart(c.log));
    }
}

}  // namespace
