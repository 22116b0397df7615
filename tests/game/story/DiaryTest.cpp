/*
 * Checks the story diary from typing a line to turning a page, by stepping a headless engine in
 * fixed ticks and reading the hand, camera, labels and saved level after each stretch of frames.
 * The fixture builds the scene once per test; a test then makes pages from templates, hands a left
 * and right pair to the diary, starts the writing or a turn, and compares elapsed frames with
 * expected seconds. Table-driven tests reuse one scene for several cases, so state left by one
 * case has to be set again before the next. Pages are watched through references that turn false
 * once the page is destroyed.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"
#include "game/core/CameraController.h"
#include "game/core/LanguageEvent.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/localization/Localization.h"
#include "game/story/DiaryController.h"
#include "game/story/DiaryPage.h"
#include "game/story/FillText.h"
#include "game/story/FlipMechanic.h"
#include "game/story/GameController.h"
#include "game/story/PathData.h"
#include "sdk/TW_Data.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/TempFolder.h"

#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// One typing tick per frame: the line and sweep timings land on whole frames.
constexpr double kStep = 0.05;
// Fixed so that sizes derived from the screen, such as the page texture's height, come out the
// same on each run.
constexpr int kScreenW = 540, kScreenH = 960;
// The level set before each test. A finished page raises it by one, so the tests read 5 as
// completed and 4 as not completed.
constexpr int kStartLevel = 4;

// Exactly 40 characters.
constexpr const char* kLine40 = "We baked a pumpkin pie for grandma today";
// Exactly 20 characters, so at one character per tick it takes 20 * 0.05 = 1 s to type, half the
// time of the line above.
constexpr const char* kLine20 = "and she loved it so!";

// Compares axis by axis with a strict limit, so a difference of exactly eps on one axis already
// counts as apart.
bool Near(const eng::Vector3& a, const eng::Vector3& b, float eps = 1e-3f) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}

// The real diary prefab and page templates on a fixed clock, beside a camera controller, a sound
// manager with a voice player and the story flow; narration pages and voices of exact lengths
// are written into this test's own content folder, which links to the diary's content.
class DiaryTest : public ::testing::Test {
protected:
    // Runs afresh for each test, because gtest constructs a new fixture every time. The order
    // matters: content folder and preference store are in place before user data is written, and
    // the scene is built last, on top of all of it.
    DiaryTest() : engine_(std::make_unique<eng::FixedStepClock>(kStep)) {
        const std::filesystem::path content = WT_TEST_CONTENT_DIR;
        // Only the parent is created as a real directory, since the link itself must not exist
        // yet: for "prefabs/diary" that is "prefabs". Content written by the tests goes under "T"
        // and "Voice", outside the linked directories, so the shared content is not touched.
        for (const char* dir : {"prefabs/diary", "art/diary", "RemoteConfig"}) {
            std::filesystem::create_directories((root_ / dir).parent_path());
            std::filesystem::create_directory_symlink(content / dir, root_ / dir);
        }
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the enclosing
        // function and cannot be used in a constructor.
        EXPECT_TRUE(engine_.Service<eng::GraphicsDevice>().InitHeadless(kScreenW, kScreenH));
        engine_.Service<eng::InputSystem>().SetScreenSize(kScreenW, kScreenH);
        RegisterAllTypes();
        eng::Resources::SetContentRoot(root_.path());
        TallowindSDK::TW_Data::ResetRemoteConfig();
        // The database lives in the test's temporary folder and is installed before the UserData
        // calls below, so language and level start from known values.
        store_ = std::make_unique<eng::PreferenceStore>(root_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        UserData::LanguageId(0);
        UserData::CurrentLevel(kStartLevel);
        // Set after the remote config reset above, so that the layout starts switched off
        // explicitly. Tests that need it on switch it per case.
        SetMrecLayout(false);
        BuildScene();
    }
    // Clears the state held in statics, which would otherwise carry over into the next test in the
    // same process. The body runs before the members are destroyed, so engine_ still exists while
    // these resets run.
    ~DiaryTest() override {
        GameController::Reset();
        CameraController::Reset();
        SFXManager::Reset();
        LanguageEvent::languageEventManager.reset();
        TallowindSDK::TW_Data::ResetRemoteConfig();
        testsupport::ReleaseContentFolder();
    }

    // Stores the flag under the diary's own key, so a test can change the layout between cases
    // without rebuilding the scene.
    static void SetMrecLayout(bool on) { TallowindSDK::TW_Data::StoreBoolData(DiaryController::SHOW_MREC_MAX, on); }

    void Write(const std::string& path, const json& content) {
        testsupport::WriteJsonAsset(root_.path(), path, content);
    }

    // Gives null when the prefab does not load, which callers have to check or assert on.
    eng::GameObject* Spawn(const std::string& path) {
        auto prefab = eng::Resources::Load<eng::Prefab>(path);
        return prefab ? eng::Instantiate(prefab) : nullptr;
    }
    // Takes a new number for each prefab, so two spawns in one test never write to the same path.
    eng::GameObject* SpawnJson(const json& prefab) {
        const std::string path = "T/Spawn" + std::to_string(spawned_++);
        Write(path, prefab);
        return Spawn(path);
    }

    // Spawns the diary last, so the camera, language event, sound manager and game controller
    // already exist when it appears. A failed ASSERT leaves just this function, but gtest skips
    // the test body after a fatal failure in the constructor, so tests can use diary_ without a
    // null check.
    void BuildScene() {
        cameraObject_ =
            SpawnJson({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"transform", {{"position", {0, 0, -65}}}},
                       {"components", json::array({json{{"type", "Camera"}}, json{{"type", "CameraController"}}})}});
        SpawnJson({{"name", "Bus"}, {"components", json::array({json{{"type", "LanguageEvent"}}})}});
        // The manager's audio field refers to the child's AudioSource by the id "dialog"; the two
        // strings must match. Play on awake is off, so the source stays silent until it is told to
        // play.
        SpawnJson({{"name", "SFXManager"},
                   {"components", json::array({json{{"type", "SFXManager"}, {"_dialogAudio", {{"ref", "dialog"}}}}})},
                   {"children",
                    json::array({json{
                        {"name", "Dialog"},
                        {"components",
                         json::array({json{{"type", "AudioSource"}, {"id", "dialog"}, {"_playOnAwake", false}}})}}})}});
        SpawnJson({{"name", "GameController"}, {"components", json::array({json{{"type", "GameController"}}})}});
        eng::GameObject* diary = Spawn("prefabs/diary/Diary");
        ASSERT_NE(diary, nullptr);
        diary_ = diary->GetComponent<DiaryController>();
        ASSERT_NE(diary_, nullptr);
        // One frame runs before the test body, so tests start from a scene that has already been
        // updated once.
        engine_.Frame();
    }

    // A voice clip of exactly `seconds`.
    std::string Voice(double seconds) {
        // Shares the counter with SpawnJson, so each clip gets a path of its own even when several
        // cases ask for the same length.
        const std::string path = "Voice/V" + std::to_string(spawned_++);
        // The clip length and its single layer's duration are both set to the same value, so the
        // tone fills the whole clip.
        Write(path, {{"type", "SynthSound"},
                     {"length", seconds},
                     {"layers", json::array({json{{"wave", "Sine"}, {"frequency", 220}, {"duration", seconds}}})}});
        return path;
    }

    // A narration page from the template: `lines[lang]` are the lines of each language holder,
    // `voices[lang]` its voice path ("" for none).
    DiaryPage* NarrationPage(const std::vector<std::vector<std::string>>& lines,
                             const std::vector<std::string>& voices = {}) {
        // The index is the language id, so the order must match the ids passed to
        // UserData::LanguageId. This also limits `lines` to four entries.
        static const char* const kHolders[] = {"EN", "VI", "RU", "ES"};
        json overrides = json::object();
        json audio = json::array();
        // An empty path becomes a JSON null instead of an empty string, which keeps the entry's
        // position and so its language.
        for (const std::string& v : voices) audio.push_back(v.empty() ? json(nullptr) : json(v));
        // The key "." addresses the prefab's root object; the keys below are paths from that root.
        overrides["."] = {{"components", {{"DiaryPage", {{"_audioData", audio}}}}}};
        for (std::size_t lang = 0; lang < lines.size(); ++lang) {
            for (std::size_t i = 0; i < lines[lang].size(); ++i) {
                // Line objects are numbered from 1: lines[2][0] goes to "Canvas/RU/Line1". Each
                // line given is also made active; lines not given keep the template's state.
                overrides[std::string("Canvas/") + kHolders[lang] + "/Line" + std::to_string(i + 1)] = {
                    {"active", true}, {"components", {{"Text", {{"_text", lines[lang][i]}}}}}};
            }
        }
        eng::GameObject* go = SpawnJson({{"prefab", "prefabs/diary/PageRight"}, {"overrides", overrides}});
        return go ? go->GetComponent<DiaryPage>() : nullptr;
    }
    // The left page comes straight from its template without overrides, since the tests look at
    // its identity and texture but not at its content.
    DiaryPage* PicturePage() {
        eng::GameObject* go = Spawn("prefabs/diary/PageLeft");
        return go ? go->GetComponent<DiaryPage>() : nullptr;
    }
    // The order is fixed: index 0 is the left page and index 1 the right, the same indices that
    // Page() and PageParent() take.
    std::vector<eng::Ref<DiaryPage>> Story(DiaryPage* left, DiaryPage* right) {
        return {eng::Ref<DiaryPage>(left), eng::Ref<DiaryPage>(right)};
    }

    // Rounds to the nearest frame, because a quotient such as 0.2 / 0.05 may land just under a
    // whole number and truncation would then lose a frame.
    void Run(double seconds) { engine_.RunFrames(static_cast<int>(std::lround(seconds / kStep))); }
    // Seconds until `pred` holds, or nothing after `limit`.
    std::optional<double> Until(const std::function<bool()>& pred, double limit = 20) {
        // Tests the condition before advancing, so something already true gives 0. The result is a
        // whole number of ticks, which is why callers compare it with a tolerance.
        for (int frames = 0; frames * kStep <= limit; ++frames) {
            if (pred()) return frames * kStep;
            engine_.Frame();
        }
        return std::nullopt;
    }

    eng::Vector3 HandPos() const { return diary_->Hand()->position(); }
    eng::Vector3 CameraPos() const { return cameraObject_->transform()->position(); }
    bool IsWriting() const { return diary_->HandAnimator()->GetBool(DiaryController::IS_WRITING); }
    static std::string Label(const FillText* line) { return line->Label()->text(); }

    // Declared first, so it is destroyed last: the store and the engine are gone before the folder
    // holding their files is removed.
    wt_test::TempFolder root_{"diary"};
    eng::Engine engine_;
    std::unique_ptr<eng::PreferenceStore> store_;
    eng::GameObject* cameraObject_ = nullptr;
    DiaryController* diary_ = nullptr;
    // Shared by SpawnJson and Voice to keep written paths unique within one test.
    int spawned_ = 0;
};

// Needs no fixture, since it calls static functions on plain strings. The expected label is the
// shown part followed by the rest between the hiding tags, so the full text is present at each
// step.
TEST(FillTextTyping, TheUnwrittenRestIsLaidOutButTransparent) {
    const auto hidden = [](const std::string& shown, const std::string& rest) {
        return shown + std::string(FillText::HIDDEN_OPEN) + rest + std::string(FillText::HIDDEN_CLOSE);
    };
    // The count is in UTF-16 units, not bytes or characters. U+1F380 takes two units, so in the
    // last case a count of 2 ends in the middle of it; the whole character then stays hidden
    // rather than being split.
    const struct {
        const char* line;
        int revealed;
        std::string label;
    } cases[] = {
        {"Dear diary", 0, hidden("", "Dear diary")},     {"Dear diary", 4, hidden("Dear", " diary")},
        {"Nhật ký", 3, hidden("Nhậ", "t ký")},           {"Дневник", 2, hidden("Дн", "евник")},
        {"a\U0001F380b", 2, hidden("a", "\U0001F380b")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillText::TypedText(c.line, c.revealed), c.label) << c.line << " " << c.revealed;
    EXPECT_EQ(FillText::Utf16Length(kLine40), 40);
    // Seven Cyrillic letters take 14 bytes in UTF-8 but count as 7. The next line counts 1 + 2 + 1
    // = 4 because of the surrogate pair.
    EXPECT_EQ(FillText::Utf16Length("Дневник"), 7);
    EXPECT_EQ(FillText::Utf16Length("a\U0001F380b"), 4);
}

TEST_F(DiaryTest, AFortyCharacterLineTypesAndIsSweptInTwoSeconds) {
    // At one character per 0.05 s tick, 40 characters take 2 s, which makes the halfway point and
    // the last character fall on exact frames.
    DiaryPage* right = NarrationPage({{kLine40}});
    ASSERT_NE(right, nullptr);
    diary_->InitDiary(Story(PicturePage(), right));
    engine_.Frame();
    ASSERT_EQ(right->AllDiaryText().size(), 1u);
    FillText* line = right->AllDiaryText()[0].get();
    EXPECT_EQ(line->LastCharIndex(), 40);
    EXPECT_EQ(Label(line), "") << "blank until written";
    const PathData path = line->GetPath();
    EXPECT_FLOAT_EQ(path.Duration, 2.0f);
    const eng::Vector3 start = line->transform()->position();
    // The pen ends where the written line does: the line's rectangle fits its text, in canvas
    // units, on a page the diary shows smaller than it is.
    eng::TextSettings handwriting;
    // The expected width is measured separately from the page: same font and size, with overflow
    // on so the text stays on one unwrapped line.
    handwriting.fontFamily = DiaryPage::NarrationFont(0);
    handwriting.fontSize = line->Label()->fontSize();
    handwriting.horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    const float textWidth = eng::TextLayout::Build(kLine40, handwriting).preferredWidth();
    const float bookScale = diary_->PageParent(1)->lossyScale().x;
    // Guards the check below: at a scale of 1, a path that ignored the book's scale would pass
    // unnoticed.
    EXPECT_LT(bookScale, 1.0f);
    // Turns the text width from canvas units into world units, then shrinks it by the scale at
    // which the book shows the page.
    const float sweep = textWidth * FillText::PATH_SCALE * bookScale;
    EXPECT_NEAR(path.Destination.x - start.x, sweep, 0.03f * sweep);
    EXPECT_FLOAT_EQ(path.Destination.y, start.y);

    right->StartShowText();
    const auto reached = Until([&] { return Near(HandPos(), start); }, 1);
    ASSERT_TRUE(reached);
    // Half a tick of tolerance admits just one frame, so the character counts below start from a
    // known moment.
    EXPECT_NEAR(*reached, DiaryPage::HAND_TO_LINE_TIME, kStep / 2);

    // 20 frames give 20 characters. The next run adds 19 for a total of 39, and one single frame
    // brings the 40th.
    Run(1.0);
    EXPECT_TRUE(IsWriting());
    EXPECT_EQ(line->CurrentCharIndex(), 20);
    EXPECT_TRUE(Near(HandPos(), (start + path.Destination) * 0.5f)) << "linear sweep";
    Run(1.0 - kStep);
    EXPECT_EQ(line->CurrentCharIndex(), 39);
    // With 39 of 40 steps done the hand is still a fortieth of the sweep short, so a sweep that
    // finishes a tick early fails here.
    EXPECT_FALSE(Near(HandPos(), path.Destination));
    engine_.Frame();
    EXPECT_EQ(line->CurrentCharIndex(), 40);
    EXPECT_EQ(Label(line), kLine40);
    EXPECT_TRUE(Near(HandPos(), path.Destination)) << "typing and sweep end together";
}

// The hand rests on the last line while the voice goes on, then returns in 0.5 s; the level is
// completed when it is back. Writing two lines takes 0.5 + 2 + 0.5 + 1 = 4 s.
TEST_F(DiaryTest, TheVoiceHoldsTheHandOnTheLastLineUntilItEnds) {
    // Without a longer voice, completion comes at 4 s of writing plus 0.5 s of return, 4.5 s. A 7
    // s voice outlasts the writing by 3 s, so the return starts at 7 s and completion is at 7.5 s.
    const struct {
        const char* name;
        double voice;  // seconds, < 0 for none
        double completedAt;
    } cases[] = {
        {"no voice", -1, 4.5},
        {"voice shorter than the writing", 2.0, 4.5},
        {"voice 3 s longer than the writing", 7.0, 7.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case raises the level when it completes, so it is put back or the next case would
        // appear complete at once.
        UserData::CurrentLevel(kStartLevel);
        DiaryPage* right = NarrationPage({{kLine40, kLine20}}, {c.voice < 0 ? "" : Voice(c.voice)});
        diary_->InitDiary(Story(PicturePage(), right));
        engine_.Frame();
        // Read before writing starts, as the point where the hand should rest once the second line
        // is done.
        const eng::Vector3 end = right->AllDiaryText()[1]->GetPath().Destination;

        right->StartShowText();
        std::optional<double> completed;
        std::vector<double> resting;  // times after the writing when the hand was on the last line
        for (int f = 0; f * kStep <= 12 && !completed; ++f) {
            // The level is checked before the frame advances, so the recorded time matches the
            // frames run so far. The 4.05 s threshold skips the tick in which the writing ends,
            // and 12 s is the cap for a page that never completes.
            if (UserData::CurrentLevel() == kStartLevel + 1)
                completed = f * kStep;
            else if (f * kStep > 4.05 && Near(HandPos(), end))
                resting.push_back(f * kStep);
            engine_.Frame();
        }
        ASSERT_TRUE(completed);
        EXPECT_NEAR(*completed, c.completedAt, 2.5 * kStep);
        // True just for the 7 s voice, the one case that outlasts the 4 s of writing. The span
        // from first to last resting sample is then about 7 - 4 = 3 s.
        if (c.voice > 4) {
            ASSERT_FALSE(resting.empty());
            EXPECT_NEAR(resting.back() - resting.front(), 3.0, 2.5 * kStep) << "resting while the voice goes on";
        }
        EXPECT_TRUE(Near(HandPos(), diary_->DefaultHandPos())) << "back at rest";
        EXPECT_FALSE(IsWriting());
        // The text index has moved past both lines, so it equals the number of lines written.
        EXPECT_EQ(right->CurrentText(), 2);
    }
}

// Before writing, the camera goes to the writing view only with the medium-rectangle layout on,
// and the writing waits for it; the event story's diary is 50 units to the left.
TEST_F(DiaryTest, TheCameraMovesBeforeWritingOnlyWithTheMrecLayout) {
    const struct {
        const char* name;
        bool mrec;
        bool eventStory;
        eng::Vector3 camera;
        double firstLineAt;  // the hand reaches the first line
    } cases[] = {
        {"layout off", false, false, {0, 0, -65}, 0.5},
        {"layout on", true, false, {0, 9, -65}, Configs::TRANSITION_TIME + 0.5},
        {"layout on, event story", true, true, {-50, 9, -65}, Configs::TRANSITION_TIME + 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left the camera at the writing view. Resetting it here makes
        // each case prove its own move, or the lack of one.
        cameraObject_->transform()->SetPosition({0, 0, -65});
        SetMrecLayout(c.mrec);
        // Assigned in every case, true or false, so the event story's offset does not leak into
        // another case.
        GameController::Instance()->IsHalloweenStory = c.eventStory;
        DiaryPage* right = NarrationPage({{kLine20}});
        diary_->InitDiary(Story(PicturePage(), right));
        engine_.Frame();
        const eng::Vector3 lineStart = right->AllDiaryText()[0]->transform()->position();
        right->StartShowText();
        const auto reached = Until([&] { return Near(HandPos(), lineStart); }, 3);
        ASSERT_TRUE(reached);
        // The tolerance of 1.5 ticks is 0.075 s, far less than the camera's transition time, so
        // writing that does not wait for the camera is caught.
        EXPECT_NEAR(*reached, c.firstLineAt, 1.5 * kStep);
        // Checked at the moment the hand arrives, so the camera must have finished moving by then
        // and not merely have started.
        EXPECT_TRUE(Near(CameraPos(), c.camera));
        // The 20 characters take 1 s and the hand's return 0.5 s, so 2 s let this page finish
        // before the next case replaces it.
        Run(2);
    }
}

// Home state: the continue control and the camera move to the diary view; on the skip path's
// rebuild neither happens, and the rebuilt pages replace the old ones.
TEST_F(DiaryTest, TheSkipPathRebuildsTheDiaryWithoutTheContinueControlOrACameraMove) {
    const struct {
        const char* name;
        bool mrec;
        bool isSkip;
        bool continueShown;
        eng::Vector3 camera;
    } cases[] = {
        {"home, layout on", true, false, true, DiaryController::CAM_DIARY_POS},
        {"home, layout off", false, false, true, {0, 0, -65}},
        {"skip, layout on", true, true, false, {0, 0, -65}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cameraObject_->transform()->SetPosition({0, 0, -65});
        SetMrecLayout(c.mrec);
        // The diary is filled twice: first with this pair, then with the same left page and a new
        // right one. That shows in one pass which page is kept and which is destroyed.
        DiaryPage* oldLeft = PicturePage();
        DiaryPage* oldRight = NarrationPage({{kLine20}});
        diary_->InitDiary(Story(oldLeft, oldRight));
        EXPECT_FALSE(diary_->BtnContinueStory()->activeSelf()) << "hidden while the pages change";
        // The raw pointers cannot tell whether a page still exists; these references can, and
        // oldRight must not be dereferenced after the rebuild.
        eng::Ref<DiaryPage> keptLeft(oldLeft), goneRight(oldRight);

        GameController::Instance()->IsSkip = c.isSkip;
        DiaryPage* newRight = NarrationPage({{kLine40}});
        // Moves the hand away from rest first, otherwise the check after the rebuild would hold
        // even if the hand were never reset.
        diary_->Hand()->SetPosition({1, 2, 0});
        diary_->InitDiary(Story(oldLeft, newRight));
        const std::vector<std::string> log = eng::Log::Recent(5);
        EXPECT_NE(std::find(log.begin(), log.end(), "Init Diary"), log.end());
        EXPECT_TRUE(Near(HandPos(), diary_->DefaultHandPos())) << "the hand goes to rest";
        diary_->EnableContinueStory(true);
        // Cleared before any frame runs, so the skip case passes only if the outcome was settled
        // during the calls above.
        GameController::Instance()->IsSkip = false;
        Run(1);
        EXPECT_TRUE(keptLeft) << "a page already in the book stays";
        EXPECT_FALSE(goneRight) << "a replaced page is destroyed";
        EXPECT_EQ(diary_->Page(0), oldLeft);
        EXPECT_EQ(diary_->Page(1), newRight);
        EXPECT_EQ(newRight->transform()->parent(), diary_->PageParent(1));
        EXPECT_EQ(newRight->Controller(), diary_);
        EXPECT_EQ(diary_->BtnContinueStory()->activeSelf(), c.continueShown);
        EXPECT_TRUE(Near(CameraPos(), c.camera));
    }
}

TEST_F(DiaryTest, ALanguageChangeRelabelsTheNarrationWithThatLanguagesHandwriting) {
    const std::vector<std::vector<std::string>> lines = {{"Dear diary,", "today was fun"},
                                                         {"Nhật ký thân mến,"},
                                                         {"Дорогой дневник,", "сегодня было весело", "!"},
                                                         {"Querido diario,"}};
    DiaryPage* right = NarrationPage(lines);
    diary_->InitDiary(Story(PicturePage(), right));
    engine_.Frame();
    // A language beyond the holders falls back to the page's own lines (none here) and leaves
    // the holders as they were.
    const struct {
        // The rows go through the holders out of order and end with 7 right after 0, so an
        // unchanged screen there means holder 0 is still the active one.
        int language;
        int holder;  // the holder whose lines are collected, -1 for the page's own
        int shown;   // the holder on screen
    } cases[] = {{2, 2, 2}, {1, 1, 1}, {3, 3, 3}, {0, 0, 0}, {7, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The id is stored before the event is sent, so that listeners reading the current
        // language see the new one.
        UserData::LanguageId(c.language);
        LanguageEvent::TriggerEvent(Localization::CHANGE_LANG);
        engine_.Frame();
        for (int h = 0; h < 4; ++h) {
            // Compares all four holders, which proves that the old language was hidden as well as
            // the new one shown.
            EXPECT_EQ(right->DiaryTextDataHolder()[h]->gameObject()->activeSelf(), h == c.shown) << h;
        }
        const std::size_t expected = c.holder < 0 ? 0 : lines[c.holder].size();
        ASSERT_EQ(right->AllDiaryText().size(), expected);
        for (std::size_t i = 0; i < expected; ++i) {
            const FillText* line = right->AllDiaryText()[i].get();
            EXPECT_EQ(line->TextToWrite(), lines[c.holder][i]);
            EXPECT_EQ(line->Label()->font(), DiaryPage::NarrationFont(c.language));
        }
    }
    EXPECT_EQ(DiaryPage::NarrationFont(2), "Steve");
    EXPECT_EQ(DiaryPage::NarrationFont(7), DiaryPage::NarrationFont(0));

    // Without lines in the current language the page writes nothing and never continues.
    right->StartShowText();
    // Three seconds is well beyond the 0.5 s the hand needs to reach a line, so a page that
    // started writing, or completed at once, would show it here.
    Run(3);
    EXPECT_TRUE(Near(HandPos(), diary_->DefaultHandPos()));
    EXPECT_EQ(UserData::CurrentLevel(), kStartLevel);

    // Compared with the count just before, since other objects may listen too. No frame runs in
    // between, so the page has to unsubscribe during the destroy call itself.
    const int listeners = LanguageEvent::ListenerCount(Localization::CHANGE_LANG);
    eng::Destroy(right->gameObject());
    EXPECT_EQ(LanguageEvent::ListenerCount(Localization::CHANGE_LANG), listeners - 1);
}

TEST_F(DiaryTest, APageRendersItselfIntoOneTextureForThePageTurn) {
    DiaryPage* right = NarrationPage({{kLine20}});
    // The page has no texture at first; it renders itself within the next few frames, without
    // being part of the diary yet.
    EXPECT_EQ(right->Texture(), nullptr);
    Run(0.2);
    ASSERT_NE(right->Texture(), nullptr);
    // As many pixels as the page covers on screen, in the authored aspect.
    const eng::Camera* screen = eng::Camera::main();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->orthographic());
    const float distance = right->transform()->position().z - screen->transform()->position().z;
    // Pixels per world unit at the page's depth: the view there is 2 * distance * tan(fov / 2)
    // units high and fills pixelHeight pixels. This holds for a perspective camera alone, hence
    // the assertion above.
    const float perUnit = static_cast<float>(screen->pixelHeight()) /
                          (2.0f * distance * std::tan(glm::radians(screen->fieldOfView() * 0.5f)));
    // The orthographic size is half the visible height, so it is doubled. One pixel of tolerance
    // covers rounding to a whole texture size.
    EXPECT_NEAR(right->Texture()->height(), 2.0f * right->PageCamera()->orthographicSize() * perUnit, 1.0f);
    EXPECT_LT(right->Texture()->height(), DiaryPage::TEXTURE_HEIGHT);
    EXPECT_NEAR(static_cast<float>(right->Texture()->width()) / right->Texture()->height(),
                static_cast<float>(DiaryPage::TEXTURE_WIDTH) / DiaryPage::TEXTURE_HEIGHT, 0.01f);
    EXPECT_EQ(right->RenderCount(), 1);
    EXPECT_FALSE(right->PageCamera()->enabled()) << "the camera is off except while rendering";
    // Kept as a bare address for comparison, to tell a reused texture from a new one of the same
    // size.
    const eng::RenderTexture* first = right->Texture().get();
    // The request switches the page camera on at once; the rendering follows in the frames after,
    // and then the camera goes off again.
    right->UpdateTexture();
    EXPECT_TRUE(right->PageCamera()->enabled());
    Run(0.2);
    EXPECT_EQ(right->RenderCount(), 2);
    EXPECT_EQ(right->Texture().get(), first) << "the texture is reused";
    EXPECT_FALSE(right->PageCamera()->enabled());

    // In the diary's smaller book the camera still frames just the page.
    const float authored = right->PageCamera()->orthographicSize();
    diary_->InitDiary(Story(PicturePage(), right));
    right->UpdateTexture();
    Run(0.2);
    EXPECT_NEAR(right->PageCamera()->orthographicSize(), authored * diary_->PageParent(1)->lossyScale().y, 1e-4f);
}

TEST_F(DiaryTest, TheLeafTurnsToTheNextStoryAndTheHomeControlsReturnLater) {
    DiaryPage* left = PicturePage();
    DiaryPage* right = NarrationPage({{kLine20}});
    diary_->InitDiary(Story(left, right));
    DiaryPage* nextLeft = PicturePage();
    DiaryPage* nextRight = NarrationPage({{kLine40}});
    // Gives both pairs time to render, because the leaf takes its two images from page textures
    // that must exist before the turn.
    Run(0.2);
    eng::Ref<DiaryPage> oldLeft(left), oldRight(right);

    ASSERT_NE(right->Texture(), nullptr);
    ASSERT_NE(nextLeft->Texture(), nullptr);
    FlipMechanic* flip = diary_->FlipMechanic();
    ASSERT_NE(flip, nullptr);
    EXPECT_FALSE(flip->gameObject()->activeSelf()) << "hidden between turns";
    diary_->ShowNextStory(Story(nextLeft, nextRight));
    EXPECT_TRUE(flip->IsFlipping);
    // The leaf's front carries the page being left and its back the next left page, so the turn
    // appears to go from one story to the other.
    EXPECT_EQ(flip->PageMaterial(0)->GetTexture(FlipMechanic::MAIN_TEX), right->Texture());
    EXPECT_EQ(flip->PageMaterial(1)->GetTexture(FlipMechanic::MAIN_TEX), nextLeft->Texture());
    // The old right page vanishes and the new one takes its place as soon as the turn starts,
    // while the left side changes owner by the time the leaf has landed.
    EXPECT_FALSE(right->gameObject()->activeSelf());
    EXPECT_EQ(nextRight->transform()->parent(), diary_->PageParent(1));
    EXPECT_FALSE(diary_->FrameBattle()->activeSelf());

    const auto landed = Until([&] { return !flip->IsFlipping; }, 2);
    ASSERT_TRUE(landed);
    EXPECT_NEAR(*landed, FlipMechanic::FLIP_TIME, 1.5 * kStep);
    // One more frame lets the destruction of the old pages take effect before the references are
    // checked.
    engine_.Frame();
    EXPECT_FALSE(oldLeft);
    EXPECT_FALSE(oldRight);
    EXPECT_EQ(diary_->Page(0), nextLeft);
    EXPECT_EQ(diary_->Page(1), nextRight);
    EXPECT_EQ(nextLeft->transform()->parent(), diary_->PageParent(0));
    EXPECT_FALSE(flip->gameObject()->activeSelf());

    // With the extra frame above, this stops 0.15 s short of the delay since landing, so the
    // controls must still be hidden. The next 0.2 s ends 0.05 s past it.
    Run(DiaryController::SHOW_HOME_DELAY - 0.2);
    EXPECT_FALSE(diary_->BtnContinueStory()->activeSelf());
    EXPECT_FALSE(diary_->FrameBattle()->activeSelf());
    Run(0.2);
    EXPECT_TRUE(diary_->BtnContinueStory()->activeSelf());
    EXPECT_TRUE(diary_->FrameBattle()->activeSelf());
}

// The leaf: forward and backward turns set the rig's yaw and play their state for one second; a
// turn asked for during a turn is ignored and its callback dropped.
TEST_F(DiaryTest, TheLeafTurnsOnceAtATime) {
    FlipMechanic* flip = diary_->FlipMechanic();
    const struct {
        bool isNext;
        float yaw;
        std::string_view state;
    } cases[] = {{true, FlipMechanic::ROOT_ANGLE[1], FlipMechanic::NEXT_PAGE},
                 {false, FlipMechanic::ROOT_ANGLE[0], FlipMechanic::PREV_PAGE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        int done = 0, dropped = 0;
        flip->DoFlip(c.isNext, [&] { ++done; });
        // Asked for in the opposite direction, so if it were accepted the state and yaw checks
        // below would fail as well as the callback count.
        flip->DoFlip(!c.isNext, [&] { ++dropped; });
        engine_.Frame();
        EXPECT_TRUE(flip->Animator()->IsInState(c.state));
        const eng::Quaternion expected = eng::math::EulerToQuat({0, c.yaw, 0});
        const eng::Quaternion actual = flip->RootSkeleton()->localRotation();
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(expected, actual)), 1.0f, 1e-4f);
        // Together with the frame above this ends one tick before the turn is over, and the
        // following two ticks end one tick after it, which brackets the callback.
        Run(FlipMechanic::FLIP_TIME - 2 * kStep);
        EXPECT_EQ(done, 0);
        Run(2 * kStep);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(dropped, 0);
        // The leaf is hidden again by the end of each case, so the next turn starts from the same
        // idle state.
        EXPECT_FALSE(flip->gameObject()->activeSelf());
    }
}

}  // namespace
