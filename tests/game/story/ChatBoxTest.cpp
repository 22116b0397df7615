/*
 * Checks how a chat bubble shows its line, times its exit and reports its end, using real engine
 * objects on a simulated clock. The fixture writes small JSON prefabs into a temporary folder,
 * loads them back as shipped content would be, and lets each test spawn bubbles from them. A test
 * then triggers a bubble, runs an exact number of frames and reads its scale, position and label.
 * Reports from scripted bubbles pass through the story flow to a counting probe, while voices go
 * through a sound manager whose dialogue channel can hold a bubble open. Singletons are shared
 * state, so they are reset after each test.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageEvent.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/dressup/RegisterEffectsTypes.h"
#include "game/localization/Localization.h"
#include "game/story/ChatBox.h"
#include "game/story/GameController.h"
#include "game/story/IScriptedSequence.h"
#include "game/story/ScriptedEvent.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using nlohmann::json;

// The tests look as little as 0.02 s past an event, which is two frames at this step. A coarser
// step would blur moments they must tell apart, such as the end of the pop-in at 0.5 s and the
// first letter at 0.55 s.
constexpr double kStep = 0.01;
constexpr int kScreenW = 540, kScreenH = 960;

// Stands in for the doll selection's dialogue: counts the completions it is given.
class ScriptProbe : public eng::Behaviour, public IScriptedSequence {
    ENG_TYPE(ScriptProbe)
public:
    // BuildStage hands this component to the GameController as its _selectModel, so a finished
    // bubble's report arrives here by way of the story flow. Tests compare the count before and
    // after instead of looking inside the bubble.
    void GetNextEvent() override { ++count; }
    int count = 0;
};

// Builds the expected label independently of ChatBox::TypedText, sharing just its two markers. The
// pair of markers is present even when the rest is empty, so a fully revealed line still differs
// from the bare text.
std::string Hidden(const std::string& shown, const std::string& rest) {
    return shown + std::string(ChatBox::HIDDEN_OPEN) + rest + std::string(ChatBox::HIDDEN_CLOSE);
}

// A small stage on a fixed clock: localization with one line per language, a sound manager, the
// story flow with a dialogue that counts completions, an interface button, and bubbles built from
// a prefab of this test's own content folder.
class ChatBoxTest : public ::testing::Test {
protected:
    // The order matters: component types must be registered and the content root set before
    // BuildStage loads prefabs that name those types, and the preference store must be in place
    // before the language is written to it. The checks here are EXPECT because gtest's ASSERT
    // macros return from the function, which a constructor does not allow.
    ChatBoxTest() : engine_(std::make_unique<eng::FixedStepClock>(kStep)) {
        EXPECT_TRUE(engine_.Service<eng::GraphicsDevice>().InitHeadless(kScreenW, kScreenH));
        engine_.Service<eng::InputSystem>().SetScreenSize(kScreenW, kScreenH);
        engine_.Service<eng::InputSystem>().SetWindowSize(kScreenW, kScreenH);
        RegisterAllTypes();
        RegisterEffectsTypes();
        eng::ComponentRegistry::RegisterComponent<ScriptProbe>();
        eng::Resources::SetContentRoot(root_.path());
        store_ = std::make_unique<eng::PreferenceStore>(root_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        // Starts each test in the first language of the emote's list, English. A test that wants
        // another language sets it before making its bubble.
        UserData::LanguageId(0);
        WriteContent();
        BuildStage();
    }
    // The singletons are static and outlive the fixture, but the objects behind them belong to
    // this engine. They are reset here, in the body, while engine_ and root_ still exist, since
    // members are destroyed after it.
    ~ChatBoxTest() override {
        GameController::Reset();
        SFXManager::Reset();
        Localization::Reset();
        LanguageEvent::languageEventManager.reset();
        testsupport::ReleaseContentFolder();
    }

    void Write(const std::string& path, const json& content) {
        testsupport::WriteJsonAsset(root_.path(), path, content);
    }

    static json Voice(double seconds) { return testsupport::SineClip(seconds); }

    // Returns void so that ASSERT_TRUE may be used; a failure there leaves this method only, and
    // the constructor still goes on to BuildStage.
    void WriteContent() {
        // A plain rectangle of 80 by 60 pixels, which gives the 0.8 by 0.6 unit tail that the tail
        // tip test calculates with.
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(
            root_ / "Art/Tail.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="60"><rect width="80" height="60" fill="#FFF6E9"/></svg>)"));
        // The lengths sit on either side of the 2 s a custom bubble shows for: 0.3 s must not
        // change its timing, 3 s must extend it.
        Write("Voice/Short", Voice(0.3));
        Write("Voice/Long", Voice(3.0));
        // Emote line 3: ten characters in English, a voice in Russian only.
        Write("BoxChatLocalizeData/Emote/Emote03",
              {{"type", "LocalizeSO"},
               {"_listLocalizeInfo", json::array({json{{"TextData", "So pretty!"}}, json{{"TextData", "Đẹp quá!"}},
                                                  json{{"TextData", "Как мило!"}, {"AudioData", "Voice/Short"}},
                                                  json{{"TextData", "¡Qué linda!"}}})}});
        Write("T/Bubble", Bubble(3));
        Write("T/Lost", Bubble(9));  // a line nobody wrote
    }

    // A bubble of the emote line `id`: resting at (2, 1) in its parent at scale 2, tail 0.8 x 0.6
    // centred at (1, -1).
    static json Bubble(int id) {
        // The start, end and scale values are deliberately unlike the defaults of a transform, so
        // a bubble that ignored them would fail the position checks. The tail and label are wired
        // by id: each "ref" names the "id" of a component further down this same tree.
        return {
            {"name", "Bubble"},
            {"components", json::array({json{{"type", "ChatBox"},
                                             {"_localizeType", "EMOTE"},
                                             {"_localizeId", id},
                                             {"_tail", json::array({json{{"ref", "tail"}}})},
                                             {"_text", {{"ref", "label"}}},
                                             {"_startPos", {1, -1, 0}},
                                             {"_endPos", {2, 1, 0}},
                                             {"_scale", {2, 2, 2}}}})},
            {"children",
             json::array(
                 {json{{"name", "Tail"},
                       {"transform", {{"position", {1, -1, 0}}}},
                       {"components",
                        json::array({json{{"type", "SpriteRenderer"}, {"id", "tail"}, {"_sprite", "Art/Tail"}}})}},
                  json{{"name", "Canvas"},
                       {"transform", {{"type", "RectTransform"}, {"scale", {0.01, 0.01, 1}}}},
                       {"components", json::array({json{{"type", "Canvas"}, {"_renderMode", "WorldSpace"}}})},
                       {"children", json::array({json{
                                        {"name", "Label"},
                                        {"transform", {{"type", "RectTransform"}}},
                                        {"components", json::array({json{{"type", "Text"}, {"id", "label"}}})}}})}}})}};
    }

    // Gives each call its own path through the counter, so a later object does not overwrite the
    // file an earlier one was loaded from. Returns null if the prefab cannot be loaded.
    eng::GameObject* Spawn(const json& prefab) {
        const std::string path = "Spawn" + std::to_string(spawned_++);
        Write(path, prefab);
        auto loaded = eng::Resources::Load<eng::Prefab>(path);
        return loaded ? eng::Instantiate(loaded) : nullptr;
    }

    // Spawns what a bubble relies on before any bubble exists, then runs one frame so the stage
    // has been through an update when the test body starts.
    void BuildStage() {
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -65});
        cam->AddComponent<eng::Camera>();
        Spawn(
            {{"name", "Localization"},
             {"components",
              json::array({json{{"type", "LanguageEvent"}},
                           json{{"type", "Localization"},
                                {"_listFontData", {"DejaVu Sans", "DejaVu Sans", "DejaVu Serif", "DejaVu Sans"}}}})}});
        // Sound effects and dialogue get separate sources, since a scripted line's own voice is
        // looked for on the first and the voice that holds a bubble open on the second. Neither
        // plays on awake, so a playing source means something started it.
        sfx_ =
            Spawn({{"name", "SFXManager"},
                   {"components", json::array({json{{"type", "SFXManager"},
                                                    {"_soundAudio", {{"ref", "sound"}}},
                                                    {"_dialogAudio", {{"ref", "dialog"}}}}})},
                   {"children",
                    json::array(
                        {json{{"name", "Sound"},
                              {"components",
                               json::array({json{{"type", "AudioSource"}, {"id", "sound"}, {"_playOnAwake", false}}})}},
                         json{{"name", "Dialog"},
                              {"components",
                               json::array(
                                   {json{{"type", "AudioSource"}, {"id", "dialog"}, {"_playOnAwake", false}}})}}})}})
                ->GetComponent<SFXManager>();
        // Both objects are children of one prefab so that the controller's reference to "select"
        // can be resolved within the tree.
        eng::GameObject* flow = Spawn(
            {{"name", "Flow"},
             {"children", json::array({json{{"name", "GameController"},
                                            {"components", json::array({json{{"type", "GameController"},
                                                                             {"_selectModel", {{"ref", "select"}}}}})}},
                                       json{{"name", "SelectModel"},
                                            {"id", "select"},
                                            {"components", json::array({json{{"type", "ScriptProbe"}}})}}})}});
        probe_ = flow->transform()->Find("SelectModel")->gameObject()->GetComponent<ScriptProbe>();
        // An interface button in the lower left corner of the screen.
        Spawn({{"name", "EventSystem"}, {"components", json::array({json{{"type", "EventSystem"}}})}});
        // Anchored and pivoted at the corner with a size of 100 by 100, the button covers the
        // point (50, 50) used by the tap test and leaves (300, 500) free.
        Spawn({{"name", "Canvas"},
               {"layer", 5},
               {"transform", {{"type", "RectTransform"}}},
               {"components", json::array({json{{"type", "Canvas"}, {"_renderMode", "ScreenSpaceOverlay"}}})},
               {"children", json::array({json{
                                {"name", "Button"},
                                {"layer", 5},
                                {"transform",
                                 {{"type", "RectTransform"},
                                  {"anchorMin", {0, 0}},
                                  {"anchorMax", {0, 0}},
                                  {"pivot", {0, 0}},
                                  {"sizeDelta", {100, 100}}}},
                                {"components", json::array({json{{"type", "Image"}}, json{{"type", "Button"}}})}}})}});
        engine_.Frame();
    }

    // Returns null when the prefab gives no object or has no ChatBox, so callers assert on the
    // result first. The bubble is not triggered here; it stays at scale zero until the test shows
    // it.
    ChatBox* MakeBubble(const char* prefab = "T/Bubble") {
        eng::GameObject* go = eng::Instantiate(eng::Resources::Load<eng::Prefab>(prefab));
        return go ? go->GetComponent<ChatBox>() : nullptr;
    }

    // Injects press and release together without running a frame, so the caller has to run the
    // engine before looking for the effect.
    void Tap(float x, float y) {
        auto& input = engine_.Service<eng::InputSystem>();
        input.InjectPointer(eng::PointerEvent{eng::PointerEvent::Down, {x, y}});
        input.InjectPointer(eng::PointerEvent{eng::PointerEvent::Up, {x, y}});
    }

    // Rounds to the nearest frame, because dividing by a step that binary cannot hold exactly may
    // land just below a whole number, and truncating would lose a frame. Run(0.05) is 5 frames.
    void Run(double seconds) { engine_.RunFrames(static_cast<int>(std::lround(seconds / kStep))); }
    // Runs until `pred` holds; the seconds that took, or -1 after `limit` seconds.
    double RunUntil(const std::function<bool()>& pred, double limit = 10) {
        // The condition is tested before each frame, so one that already holds gives 0 without
        // advancing the clock. The -1 for a timeout lies outside the ranges the tests accept, so
        // it fails their comparison.
        for (int frames = 0; frames * kStep <= limit; ++frames) {
            if (pred()) return frames * kStep;
            engine_.Frame();
        }
        return -1;
    }

    // Gives the raw string, including the markers around the transparent rest, not just the
    // letters a player can see.
    static std::string Label(const ChatBox* box) { return box->DialogText()->text(); }

    // Declared first so it is destroyed last: the preference store keeps its database in this
    // folder, and the engine's content is read from it.
    wt_test::TempFolder root_{"chatbox"};
    eng::Engine engine_;
    std::unique_ptr<eng::PreferenceStore> store_;
    SFXManager* sfx_ = nullptr;
    ScriptProbe* probe_ = nullptr;
    int spawned_ = 0;
};

// The revealed count is in UTF-16 code units, not bytes or characters. "Chà" is 3 units though it
// takes 4 bytes in UTF-8, and a count past the end, such as 9 for "Hello", is treated as the full
// length.
TEST(ChatBoxText, TheUntypedRestIsLaidOutButTransparent) {
    const struct {
        const char* line;
        int revealed;
        std::string label;
    } cases[] = {
        {"Hello", 0, Hidden("", "Hello")},
        {"Hello", 2, Hidden("He", "llo")},
        {"Hello", 5, Hidden("Hello", "")},
        {"Hello", 9, Hidden("Hello", "")},
        {"Chào", 3, Hidden("Chà", "o")},
        {"Как", 1, Hidden("К", "ак")},
        // A character outside the basic plane is two code units; half of it stays hidden.
        {"a\U0001F380b", 2, Hidden("a", "\U0001F380b")},
        {"a\U0001F380b", 3, Hidden("a\U0001F380", "b")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatBox::TypedText(c.line, c.revealed), c.label) << c.line << " " << c.revealed;
    EXPECT_EQ(ChatBox::Utf16Length("Hello"), 5);
    EXPECT_EQ(ChatBox::Utf16Length("Как мило!"), 9);
    // One unit each for the two letters and two for the character between them makes 4.
    EXPECT_EQ(ChatBox::Utf16Length("a\U0001F380b"), 4);
}

TEST_F(ChatBoxTest, AScriptedBubbleTypesItsLineThenLeavesAndReportsOnce) {
    ChatBox* box = MakeBubble();
    ASSERT_NE(box, nullptr);
    // Holds the bubble weakly, so the test can tell a bubble that was switched off from one that
    // was destroyed.
    eng::Ref<ChatBox> ref(box);
    EXPECT_EQ(box->TextToWrite(), "So pretty!");
    EXPECT_EQ(box->LastCharIndex(), 10);
    EXPECT_EQ(Label(box), "");
    EXPECT_EQ(box->DialogText()->font(), "DejaVu Sans");
    EXPECT_EQ(box->transform()->localScale(), eng::Vector3(0, 0, 0)) << "hidden until it speaks";

    box->OnTrigger(ScriptedEvent{});
    EXPECT_TRUE(box->IsEnable());
    EXPECT_EQ(box->transform()->localPosition(), eng::Vector3(1, -1, 0)) << "grows from the tail tip";
    Run(0.5);
    EXPECT_NEAR(box->transform()->localScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(box->transform()->localPosition(), eng::Vector3(2, 1, 0)), 0.0f, 1e-4f);
    // One letter every 0.05 s, the rest transparent behind it.
    for (int k = 1; k <= 9; ++k) {
        // Stops at 9 because the tenth letter also ends the bubble: with the pop-in over at 0.5 s,
        // letter k falls at 0.5 + 0.05k, so the last comes at 1.0 s.
        Run(0.05);
        SCOPED_TRACE(k);
        EXPECT_EQ(box->CurrentCharIndex(), k);
        EXPECT_EQ(Label(box), ChatBox::TypedText("So pretty!", k));
        EXPECT_TRUE(box->IsEnable());
    }
    Run(0.05);
    EXPECT_FALSE(box->IsEnable()) << "the last letter 0.5 s after the pop-in, and with nothing playing it is done";
    // The finished label is the bare line, without the empty pair of markers that TypedText would
    // still append at 10.
    EXPECT_EQ(Label(box), "So pretty!");
    Run(0.7);
    EXPECT_EQ(probe_->count, 0) << "still leaving";
    Run(0.1);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(box->gameObject()->activeSelf());
    EXPECT_EQ(probe_->count, 1);
    // Asks for completion again by hand on a bubble that has already reported; the count must stay
    // at 1, or the story would skip an event.
    box->CompleteEvent();
    Run(1);
    EXPECT_EQ(probe_->count, 1) << "reported once";
}

TEST_F(ChatBoxTest, ATapFinishesTheLineAtOnceButNotOnAButton) {
    const struct {
        const char* what;
        float x, y;
        bool finishes;
    } cases[] = {{"tap on the stage", 300, 500, true}, {"tap on the button", 50, 50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChatBox* box = MakeBubble();
        ASSERT_NE(box, nullptr);
        // The probe is shared by both cases and keeps its count, so each case measures from where
        // the last one ended.
        const int before = probe_->count;
        box->OnTrigger(ScriptedEvent{});
        // Pop-in plus three letters: far enough that typing has begun, well short of the ten
        // letters that would end the bubble without a tap.
        Run(0.5 + 0.15);
        ASSERT_TRUE(box->IsEnable());
        ASSERT_LT(box->CurrentCharIndex(), 10);
        Tap(c.x, c.y);
        Run(0.02);
        EXPECT_EQ(!box->IsEnable(), c.finishes);
        if (c.finishes) {
            EXPECT_EQ(Label(box), "So pretty!");
            EXPECT_EQ(box->transform()->localScale(), eng::Vector3(2, 2, 2));
            Run(0.7);
            EXPECT_EQ(probe_->count, before) << "still leaving";
            Run(0.1);
            EXPECT_EQ(probe_->count, before + 1);
        } else {
            EXPECT_NE(Label(box), "So pretty!");
        }
        // The button case leaves its bubble still typing. Destroying it and running a frame keeps
        // a leftover from reporting into the shared probe.
        eng::Destroy(box->gameObject());
        engine_.Frame();
    }
}

TEST_F(ChatBoxTest, ALineInAnotherLanguageWaitsForItsVoice) {
    // Must come before MakeBubble, since the line, font and voice are already chosen when the
    // bubble is returned. Index 2 is the one with the serif font and the one with a voice, so a
    // wrong index shows up in either check.
    UserData::LanguageId(2);
    ChatBox* box = MakeBubble();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->TextToWrite(), "Как мило!");
    EXPECT_EQ(box->DialogText()->font(), "DejaVu Serif");
    ASSERT_NE(box->LocalizeData().AudioData, nullptr);
    box->OnTrigger(ScriptedEvent{});
    Run(0.52);
    EXPECT_TRUE(sfx_->transform()->Find("Sound")->gameObject()->GetComponent<eng::AudioSource>()->isPlaying())
        << "the line's voice plays once the bubble has popped in";
    // A voice on the dialogue channel holds the bubble after its last letter.
    sfx_->PlayDialog(eng::Resources::Load<eng::AudioClip>("Voice/Long"));
    // This reaches 1.02 s after the trigger, past the ninth and last letter at 0.95 s, so from
    // here on only the dialogue keeps the bubble enabled.
    Run(0.5);
    EXPECT_EQ(box->CurrentCharIndex(), 9);
    EXPECT_TRUE(box->IsEnable()) << "waits while the dialogue plays";
    const double waited = RunUntil([&] { return !box->IsEnable(); });
    // The long voice began at 0.52 s and ends near 3.52 s; with the clock at 1.02 s, 2.5 s remain.
    EXPECT_NEAR(waited, 2.5, 0.1) << "finishes when the 3 s voice ends";
    EXPECT_FALSE(sfx_->IsDialogPlaying());
}

TEST_F(ChatBoxTest, AMissingLineLeavesTheBubbleEmptyAndItStillReports) {
    // Capturing has to start before the bubble is made, because the missing asset is logged while
    // it is being instantiated.
    eng::Log::Capture capture;
    ChatBox* box = MakeBubble("T/Lost");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(capture.ContainsPart("Emote09"));
    EXPECT_EQ(box->TextToWrite(), "");
    box->OnTrigger(ScriptedEvent{});
    Run(0.52);
    EXPECT_FALSE(box->IsEnable()) << "nothing to type: done when the pop-in ends";
    Run(0.8);
    EXPECT_EQ(probe_->count, 1);
}

TEST_F(ChatBoxTest, ACustomBubbleShowsItsTextWaitsForTheVoiceAndRemovesItself) {
    // The bubble shows for 2 s, or as long as a longer voice; it begins to leave 0.25 s later.
    const char* voices[] = {nullptr, "Voice/Short", "Voice/Long"};
    for (const char* voice : voices) {
        SCOPED_TRACE(voice ? voice : "no voice");
        const auto clip = voice ? eng::Resources::Load<eng::AudioClip>(voice) : nullptr;
        // The terms are the delay before the pop-in, the showing time and the pause before
        // leaving. Without a voice or with the short one this gives 2.5 s, with the long one 3.5
        // s.
        const double shrinkStart = 0.25 + std::max(2.0, clip ? clip->length() : 0.0) + 0.25;  // after SetCustomData
        ChatBox* box = MakeBubble();
        ASSERT_NE(box, nullptr);
        eng::Ref<ChatBox> ref(box);
        // Position and scale are set before SetCustomData because it takes them as the resting
        // pose and then shrinks the bubble to zero.
        box->transform()->SetPosition({4, 6, 0});
        box->transform()->SetLocalScale({3, 3, 3});
        box->SetCustomData("Love it!", clip);
        EXPECT_EQ(Label(box), "Love it!") << "the whole text, no typing";
        EXPECT_EQ(box->Scale(), eng::Vector3(3, 3, 3));
        EXPECT_EQ(box->EndPos(), eng::Vector3(4, 6, 0));
        EXPECT_EQ(box->transform()->localScale(), eng::Vector3(0, 0, 0));
        Run(0.27);
        EXPECT_EQ(sfx_->IsDialogPlaying(), clip != nullptr) << "the voice starts with the pop-in";
        Run(0.5);
        EXPECT_NEAR(box->transform()->localScale().x, 3.0f, 1e-4f) << "shown";
        // 0.27 + 0.5 = 0.77 s have passed, so this stops 0.05 s before the shrink, and the next
        // 0.1 s step lands 0.05 s after it.
        Run(shrinkStart - 0.77 - 0.05);
        EXPECT_NEAR(box->transform()->localScale().x, 3.0f, 1e-4f) << "not leaving yet";
        Run(0.1);
        ASSERT_TRUE(ref);
        // Compares the size of the difference, so the check holds whether the scale first grows or
        // shrinks as the bubble leaves.
        EXPECT_GT(std::abs(box->transform()->localScale().x - 3.0f), 1e-3f) << "leaving";
        Run(0.4);
        EXPECT_TRUE(ref);
        Run(0.1);
        EXPECT_FALSE(ref) << "destroyed once it has shrunk";
    }
    EXPECT_EQ(probe_->count, 0) << "a custom bubble never reports";
}

TEST_F(ChatBoxTest, ABubbleGrowsFromTheTipOfItsTailEitherWay) {
    // The tail sprite is 0.8 x 0.6 at scale 1; the bubble is placed at (4, 6) with scale 2, so the
    // tail's centre is at (6, 4) and half its size is (0.8, 0.6).
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "as drawn");
        ChatBox* box = MakeBubble();
        ASSERT_NE(box, nullptr);
        if (flipped) box->FlipTail();
        box->transform()->SetPosition({4, 6, 0});
        box->transform()->SetLocalScale({2, 2, 2});
        // SaveData works out the start position from the current transform and tail, replacing the
        // prefab's (1, -1), so the flip and the placement must come first.
        box->SaveData();
        // The centre is (4, 6) + 2 * (1, -1) = (6, 4). The tip is the lower right corner as drawn,
        // (6 + 0.8, 4 - 0.6), and the lower left one when flipped, (6 - 0.8, 4 - 0.6).
        const eng::Vector3 tip = flipped ? eng::Vector3(5.2f, 3.4f, 0) : eng::Vector3(6.8f, 3.4f, 0);
        EXPECT_NEAR(glm::distance(box->StartPos(), tip), 0.0f, 1e-4f);
        box->OnManualShow();
        EXPECT_NEAR(glm::distance(box->transform()->localPosition(), tip), 0.0f, 1e-4f);
        Run(0.52);
        EXPECT_NEAR(glm::distance(box->transform()->localPosition(), eng::Vector3(4, 6, 0)), 0.0f, 1e-4f);
        EXPECT_FALSE(box->IsEnable()) << "shown by hand: no tap finishes it";
        EXPECT_EQ(Label(box), "So pretty!");
        eng::Destroy(box->gameObject());
        engine_.Frame();
    }
}

}  // namespace
