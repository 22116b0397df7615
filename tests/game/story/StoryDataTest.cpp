/*
 * Drives a StoryData through its life: spawned hidden, its script of events played, its stage
 * photographed, the picture unlocked and its diary pages shown or turned. Each test builds a story
 * prefab as JSON, spawns it through the fixture and advances a fixed 0.01 s clock. Performers are
 * probes that note their trigger but never report back, so a test calls GetNextEvent itself to say
 * that one is done. Outcomes are read from object states, the picture's material, the probes'
 * journal, the sound channel's count and the log.
 */
#include "tests/game/story/StoryDataFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Configs.h"
#include "game/story/DiaryPage.h"
#include "game/story/StoryData.h"

#include <string>
#include <vector>

namespace {

using storytest::json;
using storytest::TriggerProbe;

constexpr int kCameraSound = static_cast<int>(Configs::SOUND_INDEX::CAMERA);
constexpr int kUnlockSound = static_cast<int>(Configs::SOUND_INDEX::STORY_UNLOCKED);
// Where the story's picture sits: far below the stage, out of the stage camera's view.
const eng::Vector3 kPicturePos{6, -30, 0};

// One entry of the script list. Passing nullptr as the target writes a JSON null, which the story
// treats as having no target.
json Ev(const char* type, json target, float duration = 0, bool instant = false) {
    return {{"Target", target}, {"ScriptType", type}, {"Duration", duration}, {"IsInstant", instant}};
}
// Points at the object or component whose "id" matches within the same prefab, not at its name.
json Ref(const char* id) { return {{"ref", id}}; }

// Stories of this test's own: a mint backdrop filling the stage camera's 32 x 18 view, three
// performers P1..P3 and a plain object without a performer in the stage's holder, the photograph
// frame, a flash, the picture, two diary pages and two effects.
class StoryDataTest : public storytest::StoryFixture {
protected:
    // The base fixture has already set the content root when this runs, so the art can be written
    // here, before a story refers to it.
    StoryDataTest() {
        WriteText(
            "Art/Mint.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 3200 1800"><rect width="3200" height="1800" fill="#A8E6CF"/></svg>)");
        WriteText(
            "Art/Dot.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect width="100" height="100" fill="#F48FB1"/></svg>)");
        json sounds = json::array();
        // The list is indexed by sound id, so it is padded with nulls up to the unlock sound and
        // only the two ids these tests listen for get a clip.
        for (int i = 0; i <= kUnlockSound; ++i) sounds.push_back(nullptr);
        sounds[kCameraSound] = "Sounds/Click";
        sounds[kUnlockSound] = "Sounds/Click";
        AddSound(sounds);
    }

    // Layer 8 is the one the stage camera draws. A null type leaves out the component, which gives
    // the plain object that can be shown but not triggered.
    static json Performer(const char* name, const char* type = "TriggerProbe") {
        json o{{"name", name}, {"id", name}, {"layer", 8}};
        if (type) o["components"] = json::array({json{{"type", type}}});
        return o;
    }
    // Both pages have a child called Cam, so its id is prefixed with the page's name to keep the
    // two references apart.
    static json Page(const char* name) {
        return {{"name", name},
                {"id", name},
                {"components",
                 json::array({json{{"type", "DiaryPage"}, {"_camera", Ref((std::string(name) + "Cam").c_str())}}})},
                {"children",
                 json::array(
                     {json{{"name", "Cam"},
                           {"id", std::string(name) + "Cam"},
                           {"components",
                            json::array({json{{"type", "Camera"}, {"enabled", false}, {"_orthographic", true}}})}}})}};
    }

    // Builds the whole prefab. Entries in `fields` replace the defaults of the same name, so a
    // test can drop a reference by passing null or change a list without restating the rest.
    static json Story(const json& events, json fields = json::object(), bool withPages = false) {
        json data{{"type", "StoryData"},
                  {"_camera", Ref("cam")},
                  {"_misc", Ref("misc")},
                  {"_flash", Ref("flash")},
                  {"_model", Ref("model")},
                  {"_preview", Ref("preview")},
                  {"_layerSwitch", Ref("stage")},
                  {"_diaryPages", withPages ? json::array({Ref("PageLeft"), Ref("PageRight")}) : json::array()},
                  {"_scriptedEvent", events},
                  {"_unlockEffect", Ref("unlock")},
                  {"_highlightEffect", Ref("highlight")},
                  {"_textGoal", "Dress for the picnic"}};
        // Replaces whole top-level values, so a list given in `fields` is not merged with the
        // default one.
        data.update(fields);
        // Does not play on awake, so an effect found playing was started by the story. Its half
        // second also bounds how soon a test must look.
        auto fx = [](const char* id) {
            return json{{"name", id},
                        {"id", id},
                        {"components",
                         json::array({json{{"type", "ParticleSystem"}, {"_playOnAwake", false}, {"_duration", 0.5}}})}};
        };
        // The camera's mask 256 is 1 << 8, matching the stage's layer 8, and its size 9 gives a
        // view 18 units tall. The backdrop sits at z = 1, behind the performers as seen from z =
        // -10. The doll is off centre at (2, 3), which leaves the middle of the photograph to the
        // backdrop's mint.
        json story{
            {"name", "Story"},
            {"components", json::array({data})},
            {"children",
             json::array(
                 {json{{"name", "Stage"},
                       {"id", "stage"},
                       {"layer", 8},
                       {"children",
                        json::array({json{{"name", "Backdrop"},
                                          {"layer", 8},
                                          {"transform", {{"position", {0, 0, 1}}}},
                                          {"components",
                                           json::array({json{{"type", "SpriteRenderer"}, {"_sprite", "Art/Mint"}}})}},
                                     json{{"name", "Misc"},
                                          {"id", "misc"},
                                          {"layer", 8},
                                          {"children", json::array({Performer("P1"), Performer("P2"), Performer("P3"),
                                                                    Performer("Plain", nullptr)})}},
                                     json{{"name", "Model"},
                                          {"id", "model"},
                                          {"layer", 8},
                                          {"transform", {{"position", {2, 3, 0}}}},
                                          {"components", json::array({json{{"type", "SpriteRenderer"},
                                                                           {"_sprite", "Art/Dot"}}})}}})}},
                  json{{"name", "Camera"},
                       {"id", "cam"},
                       {"transform", {{"position", {0, 0, -10}}}},
                       {"components", json::array({json{{"type", "Camera"},
                                                        {"_orthographic", true},
                                                        {"_orthographicSize", 9},
                                                        {"_cullingMask", 256},
                                                        {"_clearFlags", "SolidColor"},
                                                        {"_backgroundColor", "#FFF6E9"}}})}},
                  json{{"name", "Flash"},
                       {"id", "flash"},
                       {"active", false},
                       {"components", json::array({json{{"type", "CanvasGroup"}}})}},
                  json{{"name", "Preview"},
                       {"id", "preview"},
                       {"transform", {{"position", {kPicturePos.x, kPicturePos.y, kPicturePos.z}}}},
                       {"components", json::array({json{{"type", "SpriteRenderer"}, {"_sprite", "Art/Dot"}}})}},
                  fx("unlock"), fx("highlight")})}};
        // Pages render themselves when made: only the stories that need them have them.
        if (withPages) {
            // The ids must match the references put in _diaryPages above, which is empty when the
            // pages are left out.
            story["children"].push_back(Page("PageLeft"));
            story["children"].push_back(Page("PageRight"));
        }
        return story;
    }

    // Gives null if the prefab does not load. Each call makes a separate story, so one test can
    // compare two.
    StoryData* Make(const json& events, json fields = json::object(), bool withPages = false) {
        eng::GameObject* go = Spawn(Story(events, std::move(fields), withPages));
        return go ? go->GetComponent<StoryData>() : nullptr;
    }

    // The path is made of object names from the story's root, and it must find inactive children
    // too, since performers start hidden.
    static eng::GameObject* Child(StoryData* story, const char* path) {
        eng::Transform* t = story->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    static std::vector<std::string> Names(const std::vector<TriggerProbe::Entry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.name);
        return out;
    }
    // Counts the one-shots on the effects channel since the fixture was made. The camera and
    // unlock sounds both land here, so a test tells them apart only by when the count rises.
    int Clicks() const { return Channel("Sound")->oneShotCount(); }
};

TEST_F(StoryDataTest, ANewStoryHidesItsPerformersAndDollAndShowsAGreyPicture) {
    // The script already holds an event, which shows that spawning alone neither fires it nor
    // reveals its target.
    StoryData* story = Make(json::array({Ev("START", Ref("P1"))}), json::object(), true);
    ASSERT_NE(story, nullptr);
    for (const char* p :
         {"Stage/Misc/P1", "Stage/Misc/P2", "Stage/Misc/P3", "Stage/Misc/Plain", "Stage/Model", "Camera"})
        EXPECT_FALSE(Child(story, p)->activeSelf()) << p;
    // The holder stays active, since a child of an inactive object could not appear when its event
    // fires.
    EXPECT_TRUE(Child(story, "Stage/Misc")->activeSelf());
    const auto& material = story->PictureMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader(), StoryData::SHADER_NAME);
    // The renderer must use the very material the story exposes; with a copy, later fill changes
    // would not reach the picture.
    EXPECT_EQ(Child(story, "Preview")->GetComponent<eng::SpriteRenderer>()->material(), material);
    EXPECT_EQ(material->GetFloat(StoryData::FILL_AMOUNT), 0);
    EXPECT_EQ(material->GetInt(StoryData::IS_GET_NEW_IMAGE), 0);
    EXPECT_EQ(story->CurrentEventIndex(), 0);
    EXPECT_EQ(story->Texture(), nullptr);
    EXPECT_EQ(story->ModelPos(), eng::Vector3(2, 3, 0));
    EXPECT_EQ(story->GetPageData().size(), 2u);
}

TEST_F(StoryDataTest, AFirstDelayOfTwoSecondsFiresTheSecondEventTwoSecondsAfterTheDollIsPasted) {
    // The delay needs no target: its own 2 seconds move the script on, without a report from a
    // performer.
    StoryData* story = Make(json::array({Ev("DELAY", nullptr, 2), Ev("START", Ref("P1"), 1)}));
    story->AttachModel();
    EXPECT_TRUE(Child(story, "Stage/Model")->activeSelf());
    EXPECT_TRUE(journal_.empty());
    // The time is a count of 0.01 s frames, so 0.015 allows one frame either way.
    EXPECT_NEAR(RunUntil([&] { return !journal_.empty(); }), 2.0, 0.015);
    EXPECT_EQ(Names(journal_), std::vector<std::string>{"P1"});
    EXPECT_TRUE(Child(story, "Stage/Misc/P1")->activeSelf()) << "the target is shown when its event fires";
    // Still on P1, because the probe never reports that it is done.
    EXPECT_EQ(story->CurrentEventIndex(), 1);
}

TEST_F(StoryDataTest, ARunOfInstantEventsStartsTogetherLastFirstAndOnlyTheWaitingOneMovesOn) {
    // P1 and P2 are instant, so the script runs on to P3, the first event that waits. Plain lies
    // behind P3 and must stay untouched until P3 reports.
    StoryData* story = Make(json::array({Ev("START", Ref("P1"), 1, true), Ev("START", Ref("P2"), 1, true),
                                         Ev("START", Ref("P3"), 1), Ev("START", Ref("Plain"), 1, true)}));
    const std::uint64_t frame = eng::Time::frameCount();
    story->AttachModel();
    EXPECT_EQ(Names(journal_), (std::vector<std::string>{"P3", "P2", "P1"}));
    // No frame has run since AttachModel, so the events fire inside that call.
    for (const auto& e : journal_) EXPECT_EQ(e.frame, frame);
    EXPECT_EQ(story->CurrentEventIndex(), 2) << "waiting on P3";
    // Three times the events' Duration of 1 passes, which shows that a START waits for its report
    // and not for its duration.
    Run(3);
    EXPECT_EQ(journal_.size(), 3u) << "the instant ones never move the script on";
    EXPECT_FALSE(story->IsCapturing());

    story->GetNextEvent();  // P3 is done
    // One past the last of the four events: Plain was instant, so the script ran off its end in
    // the same call.
    EXPECT_EQ(story->CurrentEventIndex(), 4);
    EXPECT_TRUE(Child(story, "Stage/Misc/Plain")->activeSelf());
    EXPECT_TRUE(story->IsCapturing()) << "the instant last event ends the script at once";
}

TEST_F(StoryDataTest, AnInstantLastEventStartsTheCaptureBeforeItsPerformer) {
    StoryData* story = Make(json::array({Ev("START", Ref("P1"), 1, true)}));
    bool capturingWhenTriggered = false;
    // The hook is static and refers to locals of this test. The fixture's destructor clears it, so
    // a later test cannot call into them.
    TriggerProbe::onTrigger = [&](TriggerProbe&) { capturingWhenTriggered = story->IsCapturing(); };
    story->AttachModel();
    EXPECT_EQ(journal_.size(), 1u);
    EXPECT_TRUE(capturingWhenTriggered);
    // The sound has played although no frame has run: it belongs to the start of the capture.
    EXPECT_EQ(Clicks(), 1) << "the camera sound";
}

TEST_F(StoryDataTest, AnEmptyScriptShowsTheDollAndWaitsForSomeoneToMoveIt) {
    StoryData* story = Make(json::array());
    eng::Log::Capture log;
    story->AttachModel();
    EXPECT_TRUE(log.ContainsPart("has an empty script"));
    EXPECT_TRUE(Child(story, "Stage/Model")->activeSelf());
    // Without an event there is nothing to report, and time alone must not start the capture.
    Run(5);
    EXPECT_FALSE(story->IsCapturing());
    EXPECT_EQ(story->Texture(), nullptr);
    EXPECT_EQ(Clicks(), 0);
    story->GetNextEvent();
    EXPECT_TRUE(story->IsCapturing());
}

TEST_F(StoryDataTest, EventsWithoutAPerformerAreLoggedAndSkipped) {
    // Two faulty events come before a good one: the first has no target, the second a target that
    // cannot perform. Neither is instant, yet P1 must fire within AttachModel, so a skipped event
    // waits neither for its duration nor for a report.
    StoryData* story =
        Make(json::array({Ev("START", nullptr, 1), Ev("MOVE", Ref("Plain"), 1), Ev("START", Ref("P1"), 1)}));
    eng::Log::Capture log;
    story->AttachModel();
    EXPECT_EQ(Names(journal_), std::vector<std::string>{"P1"});
    EXPECT_TRUE(Child(story, "Stage/Misc/Plain")->activeSelf()) << "a target without a performer is still shown";
    EXPECT_TRUE(log.ContainsPart("event 0 has no target"));
    EXPECT_TRUE(log.ContainsPart("Plain has no performer"));
}

TEST_F(StoryDataTest, TheGoalTextFollowsTheLanguageAndFallsBack) {
    // The language id is the index into this list. Ids 3 and -1 fall outside its three entries and
    // get the plain _textGoal, as does a story without a list.
    StoryData* three = Make(json::array(), {{"_textGoalData", {"Picnic!", "Dã ngoại!", "Пикник!"}}});
    StoryData* none = Make(json::array());
    struct Case {
        int language;
        const char* withThree;
    } cases[] = {
        {0, "Picnic!"}, {1, "Dã ngoại!"}, {2, "Пикник!"}, {3, "Dress for the picnic"}, {-1, "Dress for the picnic"}};
    for (const Case& c : cases) {
        // Changed after both stories were made, so the text has to be looked up at each call and
        // not kept from the start.
        UserData::LanguageId(c.language);
        EXPECT_EQ(three->GetTextGoal(), c.withThree) << c.language;
        EXPECT_EQ(none->GetTextGoal(), "Dress for the picnic") << c.language;
    }
}

TEST_F(StoryDataTest, TheCaptureFlashesRendersTheStageAndShrinksIntoThePicture) {
    StoryData* story = Make(json::array({Ev("START", Ref("P1"), 1)}), json::object(), true);
    story->AttachModel();
    // Hidden by hand first, so that finding them active afterwards is the capture's doing.
    Child(story, "PageLeft")->SetActive(false);
    Child(story, "PageRight")->SetActive(false);
    eng::Log::Capture log;
    story->GetNextEvent();  // P1 is done: the script ends
    EXPECT_TRUE(Child(story, "PageLeft")->activeSelf()) << "the diary pages are shown";
    EXPECT_TRUE(Child(story, "PageRight")->activeSelf());
    EXPECT_EQ(Clicks(), 1);
    auto* flash = Child(story, "Flash")->GetComponent<eng::CanvasGroup>();
    EXPECT_TRUE(flash->gameObject()->activeSelf());
    EXPECT_EQ(flash->alpha(), 0);
    EXPECT_TRUE(Child(story, "Camera")->activeSelf());

    // One frame more than the 0.1 s rise. The running time at the checks is 0.11, 1.11, 2.61 and
    // 3.11 s; the shrink fits between 0.1 + 1.5 = 1.6 s and 2.6 s.
    Run(0.11);
    EXPECT_NEAR(flash->alpha(), 1, 0.02) << "up in 0.1 s";
    const auto& texture = story->Texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), StoryData::TEXTURE_WIDTH);
    EXPECT_EQ(texture->height(), StoryData::TEXTURE_HEIGHT);
    EXPECT_EQ(texture->depth(), StoryData::TEXTURE_DEPTH);
    const eng::PixelImage picture = texture->ReadPixels();
    // The centre shows the world origin, where there is only the backdrop, as the performers have
    // no renderer. The first seven characters are #RRGGBB; alpha is cut off.
    EXPECT_EQ(picture.Pixel(picture.width() / 2, picture.height() / 2).ToHex().substr(0, 7), "#A8E6CF") << "the stage";
    EXPECT_FALSE(Child(story, "Camera")->activeSelf());
    // The new layer has to reach children and grandchildren, not just the stage's root.
    for (const char* p : {"Stage", "Stage/Backdrop", "Stage/Misc/P1", "Stage/Model"})
        EXPECT_EQ(Child(story, p)->layer(), Configs::LAYER_3D_OVERLAY) << p;
    EXPECT_EQ(story->PictureMaterial()->GetTexture(StoryData::CAPTURE_TEXTURE), texture);
    // The texture is handed over early but the switch to it waits until the stage has shrunk into
    // place, so the picture does not change while the stage is still in view.
    EXPECT_EQ(story->PictureMaterial()->GetInt(StoryData::IS_GET_NEW_IMAGE), 0) << "the authored picture still shows";

    Run(1.0);
    EXPECT_NEAR(flash->alpha(), 0, 0.02) << "down over 1 s";
    EXPECT_FALSE(flash->gameObject()->activeSelf());
    EXPECT_EQ(story->transform()->localScale(), eng::Vector3(1, 1, 1)) << "held 1.5 s before shrinking";

    Run(0.5 + 1.0);
    EXPECT_NEAR(story->transform()->localScale().x, StoryData::SHRINK_SCALE, 1e-4);
    const eng::Vector3 at = story->transform()->position();
    // The story's root itself travels to where the picture stood before the move, even though the
    // picture is its child.
    EXPECT_NEAR(glm::distance(at, kPicturePos), 0, 1e-3) << "shrunk into the picture";
    EXPECT_EQ(story->PictureMaterial()->GetInt(StoryData::IS_GET_NEW_IMAGE), 1) << "the picture now shows the stage";
    EXPECT_TRUE(story->gameObject()->activeSelf());
    // The log is the witness for the page's writing, which must not begin until the stage has
    // finished shrinking.
    EXPECT_FALSE(log.ContainsPart("DiaryPage PageRight"));

    Run(0.5);
    EXPECT_FALSE(story->gameObject()->activeSelf()) << "handed to the diary";
    EXPECT_FALSE(story->IsCapturing());
    EXPECT_TRUE(log.ContainsPart("DiaryPage PageRight")) << "the narration page is asked to write";
    // Of the two pages only the right one, last in the list, is asked to write.
    EXPECT_FALSE(log.ContainsPart("DiaryPage PageLeft"));
}

// The photograph's rasterizations start on the workers when the stage starts, and the capture
// takes them: the frame that photographs only draws.
TEST_F(StoryDataTest, TheStagesPhotographIsRasterizedAheadFromTheStagesStart) {
    StoryData* story = Make(json::array({Ev("START", Ref("P1"), 1)}));
    const auto& backdrop = Child(story, "Stage/Backdrop")->GetComponent<eng::SpriteRenderer>()->sprite();
    ASSERT_TRUE(backdrop && backdrop->isVector());
    story->AttachModel();
    // The count is already 1 with no frame run, so the request is made inside AttachModel.
    EXPECT_EQ(backdrop->preparedCount(), 1) << "at the picture's 40 pixels per unit";
    EXPECT_EQ(story->Texture(), nullptr) << "no picture before the capture";
    Run(1);
    // Playing the stage for a second must not use up the prepared image, which is meant for the
    // photograph.
    EXPECT_EQ(backdrop->preparedUsed(), 0);
    story->GetNextEvent();
    Run(0.11);
    EXPECT_EQ(backdrop->preparedUsed(), 1);
    // The backdrop is 32 units wide, which at 40 pixels per unit is 1280 pixels.
    EXPECT_GE(backdrop->texture()->width(), StoryData::TEXTURE_WIDTH) << "sharp enough for the picture";
    ASSERT_NE(story->Texture(), nullptr);
    const eng::PixelImage picture = story->Texture()->ReadPixels();
    EXPECT_EQ(picture.Pixel(picture.width() / 2, picture.height() / 2).ToHex().substr(0, 7), "#A8E6CF");
}

TEST_F(StoryDataTest, TheSecondCaptureReusesTheTexture) {
    // With an empty script a single GetNextEvent goes straight to the capture.
    StoryData* story = Make(json::array());
    story->AttachModel();
    story->GetNextEvent();
    // Just past the end of the whole capture, a little over 3.1 s, when the story switches itself
    // off.
    Run(3.2);
    ASSERT_FALSE(story->gameObject()->activeSelf());
    // Held by value: a reference could follow the story's own pointer and end up compared with
    // itself. The copy also keeps the first texture alive, so a new one cannot turn up at the same
    // address.
    const std::shared_ptr<eng::RenderTexture> first = story->Texture();
    ASSERT_NE(first, nullptr);

    // The first capture ended by deactivating the story, so it has to be woken before it can run
    // another.
    story->gameObject()->SetActive(true);
    story->GetNextEvent();
    EXPECT_TRUE(story->IsCapturing());
    Run(0.1);
    EXPECT_EQ(story->Texture(), first);
    EXPECT_EQ(story->Texture()->width(), StoryData::TEXTURE_WIDTH);
    EXPECT_EQ(story->PictureMaterial()->GetTexture(StoryData::CAPTURE_TEXTURE), first);
}

TEST_F(StoryDataTest, ACaptureAskedForTwiceRunsOnce) {
    StoryData* story = Make(json::array());
    story->AttachModel();
    story->GetNextEvent();
    eng::Log::Capture log;
    story->GetNextEvent();
    EXPECT_TRUE(log.ContainsPart("already being photographed"));
    // The second request is refused before it reaches the sound, so the count stays at one.
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(StoryDataTest, TheUnlockColoursThePictureInOverOneSecond) {
    StoryData* story = Make(json::array());
    auto material = story->PictureMaterial();
    // Set by hand, as if a capture had been shown, so that the unlock has something to undo.
    material->SetInt(StoryData::IS_GET_NEW_IMAGE, 1);
    auto* unlock = Child(story, "unlock")->GetComponent<eng::ParticleSystem>();
    auto* highlight = Child(story, "highlight")->GetComponent<eng::ParticleSystem>();
    story->ShowUnlockEffect();
    EXPECT_EQ(material->GetInt(StoryData::IS_GET_NEW_IMAGE), 0) << "back to the authored picture";
    Run(0.5);
    // The fill grows by 0.01 each frame, so the tolerance is two frames. The effects and the sound
    // must still be silent here: they mark the end of the colouring, not its start.
    EXPECT_NEAR(material->GetFloat(StoryData::FILL_AMOUNT), 0.5f, 0.02f);
    EXPECT_FALSE(unlock->isPlaying());
    EXPECT_EQ(Clicks(), 0);
    EXPECT_NEAR(RunUntil([&] { return material->GetFloat(StoryData::FILL_AMOUNT) >= 1; }), 0.5, 0.015);
    EXPECT_TRUE(unlock->isPlaying());
    EXPECT_TRUE(highlight->isPlaying());
    EXPECT_EQ(Clicks(), 1) << "the unlock sound";
}

TEST_F(StoryDataTest, ShowingUnlockedToleratesMissingEffects) {
    // The nulls replace the default references, so the story has no particle system to play.
    StoryData* story = Make(json::array(), {{"_unlockEffect", nullptr}, {"_highlightEffect", nullptr}});
    story->ShowUnlocked();
    EXPECT_EQ(story->PictureMaterial()->GetFloat(StoryData::FILL_AMOUNT), 1);
    story->ShowUnlockEffect();
    Run(1.1);
    EXPECT_EQ(story->PictureMaterial()->GetFloat(StoryData::FILL_AMOUNT), 1);
    // Only the animated unlock makes a sound; ShowUnlocked sets the fill at once and adds nothing
    // to the count.
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(StoryDataTest, MoveInArrivesBesideTheRectangleAfterTwoSeconds) {
    StoryData* story = Make(json::array());
    story->transform()->SetPosition({0, 80, -1});
    bool arrived = false;
    story->MoveIn([&] { arrived = true; });
    Run(1.9);
    EXPECT_FALSE(arrived);
    // From 1.9 s, another 0.1 s makes the two seconds, give or take a frame.
    EXPECT_NEAR(RunUntil([&] { return arrived; }), 0.1, 0.015);
    // Compared exactly, so the move must finish on its target and not merely near it. The depth
    // changes too, from -1 to 0.
    EXPECT_EQ(story->transform()->position(), eng::Vector3(0, -9, 0));
}

TEST_F(StoryDataTest, DiaryPagesAreShownHiddenAndRenderedForThePageTurn) {
    StoryData* story = Make(json::array(), json::object(), true);
    // Both pages exist in the prefab but only the left one is listed, so the story counts as
    // having one page.
    StoryData* single = Make(json::array(), {{"_diaryPages", json::array({Ref("PageLeft")})}}, true);
    // Lets the pages' first renders pass, so they are not counted against the page turns below.
    Run(0.1);
    story->ShowDiaryPage(false);
    single->ShowDiaryPage(false);
    EXPECT_FALSE(Child(story, "PageLeft")->activeSelf());
    EXPECT_FALSE(Child(story, "PageRight")->activeSelf());
    EXPECT_TRUE(Child(single, "PageLeft")->activeSelf()) << "a story of one page leaves it alone";
    story->ShowDiaryPage(true);
    EXPECT_TRUE(Child(story, "PageLeft")->activeSelf());

    auto* left = Child(story, "PageLeft")->GetComponent<DiaryPage>();
    auto* right = Child(story, "PageRight")->GetComponent<DiaryPage>();
    struct Case {
        bool isNext;
        // Turning forward renders the left page once, turning back the right page once, and the
        // other page not at all.
        int leftRenders, rightRenders;
    } cases[] = {{true, 1, 0}, {false, 0, 1}};
    for (const Case& c : cases) {
        // The counts only grow, so each case measures the difference from its own start.
        const int l = left->RenderCount(), r = right->RenderCount();
        story->SetUpFlipDiary(c.isNext);
        Run(0.05);
        EXPECT_EQ(left->RenderCount() - l, c.leftRenders) << c.isNext;
        EXPECT_EQ(right->RenderCount() - r, c.rightRenders) << c.isNext;
    }
}

TEST_F(StoryDataTest, ABrokenStoryAssetIsLoggedAndSkipped) {
    // The ids cover distinct failures: 89 has no file, 90 is cut off in mid-JSON, 91 has an
    // unknown field, 92 refers to an id that does not exist, and 93 loads but has no StoryData.
    // Story 94 is whole and shows that the same call succeeds.
    WriteText("Stories/Story90.json", R"({"name": "Story", "components": [{"type": "StoryData",)");
    Write("Stories/Story91",
          {{"name", "Story"}, {"components", json::array({json{{"type", "StoryData"}, {"_textGoalz", "x"}}})}});
    Write("Stories/Story92",
          {{"name", "Story"}, {"components", json::array({json{{"type", "StoryData"}, {"_misc", Ref("nobody")}}})}});
    Write("Stories/Story93", {{"name", "NotAStory"}, {"children", json::array({json{{"name", "Stage"}}})}});
    Write("Stories/Story94", Story(json::array({Ev("START", Ref("P1"), 1)}), json::object(), true));
    struct Case {
        int id;
        bool loads;
    } cases[] = {{89, false}, {90, false}, {91, false}, {92, false}, {93, false}, {94, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Opened anew for each case, so an error from an earlier id cannot satisfy a later check.
        eng::Log::Capture log;
        StoryData* story = StoryData::Spawn(StoryData::StoryPath(c.id), {0, 80, -1});
        EXPECT_EQ(story != nullptr, c.loads);
        // The error must appear exactly when the load fails: once the story loads, finding it in
        // the log is a failure too.
        EXPECT_EQ(log.ContainsPart("TW Error: story asset Stories/Story" + std::to_string(c.id)), !c.loads);
        if (story) {
            EXPECT_EQ(story->transform()->position(), eng::Vector3(0, 80, -1));
            eng::Destroy(story->gameObject());
        }
        // A frame runs before the search so that destroyed objects are gone, both the good story
        // and whatever a failed load had begun to build.
        engine_.Frame();
        EXPECT_EQ(eng::FindObjectOfType<StoryData>(), nullptr) << "nothing is left behind";
    }
    EXPECT_EQ(StoryData::StoryPath(3), "Stories/Story3");
}

}  // namespace
