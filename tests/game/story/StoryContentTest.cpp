/*
 * Checks the stories of the first eleven levels, as data and in play. Four tests use MakeStory,
 * which sets a level and a language and loads that level's story; they inspect it, destroy it and
 * run a frame before loading the next. One test reads the JSON without creating a story, and the
 * last lets the game's controller carry each story from its stage to a won level. Preferences and
 * scratch prefabs go into a temporary folder, so the content itself is only read.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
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
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/CameraController.h"
#include "game/core/LanguageEvent.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/dressup/ItemSets.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizeSO.h"
#include "game/story/ChatBox.h"
#include "game/story/DiaryPage.h"
#include "game/story/FillText.h"
#include "game/story/GameController.h"
#include "game/story/IScriptedEvent.h"
#include "game/story/ScriptedEvent.h"
#include "game/story/ScriptedItem.h"
#include "game/story/StoryData.h"
#include "sdk/TW_Data.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextBoxes.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Fifty frames make a second of play, however little real time they take.
constexpr double kStep = 0.02;
// The names below stand in the order of the language ids, from 0 for English, and have to grow
// together with this count.
constexpr int kLanguages = 4;
const char* const kLanguageNames[kLanguages] = {"English", "Vietnamese", "Russian", "Spanish"};

// Every level of the table and the story it plays.
struct Level {
    int level;
    int storyId;
};
// Story numbers do not simply follow the levels: level 3 plays story 11, and from level 4 on the
// story is the level minus one, so level 4 plays story 3.
constexpr Level kLevels[] = {{1, 1}, {2, 2}, {3, 11}, {4, 3},  {5, 4},  {6, 5},
                             {7, 6}, {8, 7}, {9, 8},  {10, 9}, {11, 10}};

// The right page's lines start at canvas x -112 of a 280-wide page: what they may use before
// they run into the page's edge.
constexpr float kNarrationWidth = 245.0f;

// Where a story's bubble lines live.
std::string LineFolder(int storyId) { return "BoxChatLocalizeData/Story/" + StoryData::StoryFolder(storyId); }

// The real content, seen through a folder of this test's own (every entry of the content root is
// linked into it), so the test can add the small scene it plays the stories in.
class StoryContentTest : public ::testing::Test {
protected:
    // Types, content root and preference store have to be in place before the first prefab is
    // loaded and the first setting is written. Failures are reported with EXPECT, because gtest's
    // ASSERT macros cannot be used in a constructor.
    StoryContentTest() : engine_(std::make_unique<eng::FixedStepClock>(kStep)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(WT_TEST_CONTENT_DIR)) {
            // Just the top level is linked. A new folder beside the links, such as Fixture,
            // therefore lands in the temporary folder and not in the real content.
            fs::create_symlink(entry.path(), root_ / entry.path().filename());
        }
        EXPECT_TRUE(engine_.Service<eng::GraphicsDevice>().InitHeadless(540, 960));
        engine_.Service<eng::InputSystem>().SetScreenSize(540, 960);
        RegisterAllTypes();
        eng::Resources::SetContentRoot(root_.path());
        TallowindSDK::TW_Data::ResetRemoteConfig();
        store_ = std::make_unique<eng::PreferenceStore>(root_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        UserData::CheckLanguage(1);  // the language stays the one a test sets
        UserData::LanguageId(0);
        localization_ = Spawn("prefabs/main/Localization");
        EXPECT_NE(localization_, nullptr);
        engine_.Frame();
    }
    // The body runs while engine_ and store_ still exist. The singletons are dropped first, and
    // Prefs has to let go of the raw store pointer before store_ is destroyed.
    ~StoryContentTest() override {
        GameController::Reset();
        CameraController::Reset();
        SFXManager::Reset();
        Localization::Reset();
        LanguageEvent::languageEventManager.reset();
        TallowindSDK::TW_Data::ResetRemoteConfig();
        eng::Prefs::SetStore(nullptr);
        eng::Resources::Clear();
    }

    // Gives nullptr for a prefab that does not load, which the callers check.
    eng::GameObject* Spawn(const std::string& path) {
        auto prefab = eng::Resources::Load<eng::Prefab>(path);
        return prefab ? eng::Instantiate(prefab) : nullptr;
    }
    eng::GameObject* SpawnJson(const json& prefab) {
        // The counter gives each call a path of its own, Fixture/Spawn0, then Fixture/Spawn1, so a
        // later prefab cannot be mistaken for an earlier one. The path has no extension; the file
        // on disk gets ".json".
        const std::string path = "Fixture/Spawn" + std::to_string(spawned_++);
        fs::create_directories(root_ / "Fixture");
        EXPECT_TRUE(eng::FileUtil::WriteFileAtomic(root_ / (path + ".json"), prefab.dump()));
        return Spawn(path);
    }

    // The story of `level` as the game finds it (level table, story path), made in the language.
    StoryData* MakeStory(const Level& lv, int language) {
        UserData::CurrentLevel(lv.level);
        UserData::LanguageId(language);
        // A wrong table entry is reported but does not stop the load: a function that returns a
        // value cannot use ASSERT. Callers have to check the result for null.
        EXPECT_EQ(Utils::GetStoryId(), lv.storyId) << "level " << lv.level;
        eng::GameObject* go = Spawn(StoryData::StoryPath(Utils::GetStoryId()));
        EXPECT_NE(go, nullptr) << StoryData::StoryPath(lv.storyId) << " does not load";
        return go ? go->GetComponent<StoryData>() : nullptr;
    }

    static json ReadJson(const fs::path& file) {
        // With exceptions switched off, a missing or broken file gives a discarded value, which
        // the caller has to test for.
        std::ifstream in(file);
        return json::parse(in, nullptr, false);
    }

    // Declared first and so destroyed last, after the store whose file lies in this folder.
    wt_test::TempFolder root_{"storycontent"};
    eng::Engine engine_;
    std::unique_ptr<eng::PreferenceStore> store_;
    eng::GameObject* localization_ = nullptr;
    int spawned_ = 0;
};

// The node that holds a story's performers. The tests walk its direct children, so a performer
// nested deeper would not be looked at.
eng::Transform* Misc(StoryData* story) { return story->transform()->Find("Stage/Misc"); }

// ASSERT ends the whole test, so a story without one of these parts hides the results of the
// stories after it; EXPECT lets the rest be checked.
TEST_F(StoryContentTest, EveryFirstLevelStoryHasAFullStageScriptWardrobeGoalAndPages) {
    using T = ScriptedEvent::SCRIPT_TYPE;
    for (const Level& lv : kLevels) {
        SCOPED_TRACE("story " + std::to_string(lv.storyId));
        StoryData* story = MakeStory(lv, 0);
        ASSERT_NE(story, nullptr);
        eng::Transform* misc = Misc(story);
        ASSERT_NE(misc, nullptr);

        const std::vector<ScriptedEvent>& events = story->Events();
        EXPECT_GE(events.size(), 6u);
        std::set<T> kinds;
        bool anyInstant = false;
        std::set<eng::GameObject*> targeted;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const ScriptedEvent& se = events[i];
            SCOPED_TRACE("event " + std::to_string(i));
            kinds.insert(se.ScriptType);
            // The flag on a delay does not count here: at least one event that acts on a target
            // has to carry it.
            anyInstant |= se.IsInstant && se.ScriptType != T::DELAY;
            if (se.ScriptType == T::DELAY) {
                EXPECT_GT(se.Duration, 0.0f);
                // A delay has no performer, so the target checks below do not apply to it.
                continue;
            }
            eng::GameObject* target = se.Target.get();
            ASSERT_NE(target, nullptr) << "a performer is missing: the script would stop here";
            EXPECT_EQ(target->transform()->parent(), misc) << target->name() << " is not hidden until it performs";
            EXPECT_NE(target->GetComponent<IScriptedEvent>(), nullptr) << target->name() << " cannot perform";
            // Collected for the reverse check after the loop, where each child of the stage node
            // has to be somebody's target.
            targeted.insert(target);
            if (const ScriptedItem* prop = target->GetComponent<ScriptedItem>()) {
                // A fade at either end needs a sprite on the prop's own object; a sprite on a
                // child would not pass.
                const bool fades = prop->StartType() == ScriptedItem::START_TYPE::FADE ||
                                   prop->EndType() == ScriptedItem::END_TYPE::FADE;
                if (fades) {
                    EXPECT_NE(target->GetComponent<eng::SpriteRenderer>(), nullptr) << target->name();
                }
                // Moves, jumps, scalings and rotations take time, so they need a duration above
                // zero. For START and END none is demanded.
                if (se.ScriptType != T::START && se.ScriptType != T::END) {
                    EXPECT_GT(se.Duration, 0.0f);
                }
            }
        }
        // Each story has to use all seven kinds by itself; the set is new for every level.
        for (T kind : {T::START, T::END, T::MOVE, T::DELAY, T::JUMP, T::SCALE, T::ROTATE}) {
            EXPECT_TRUE(kinds.count(kind)) << "the script uses no " << static_cast<int>(kind);
        }
        EXPECT_TRUE(anyInstant);
        EXPECT_EQ(events.back().IsInstant, false) << "an instant last event starts the capture before it plays";
        for (int i = 0; i < misc->childCount(); ++i) {
            EXPECT_TRUE(targeted.count(misc->GetChild(i)->gameObject()))
                << misc->GetChild(i)->gameObject()->name() << " never appears";
        }

        ASSERT_GE(story->WearableSets().size(), 2u);
        for (const auto& set : story->WearableSets()) {
            ASSERT_NE(set, nullptr);
            // Created for real, because the items can be counted only on an instance; it is
            // destroyed again before the next set.
            eng::GameObject* page = eng::Instantiate(set);
            ASSERT_NE(page, nullptr);
            EXPECT_NE(page->GetComponent<ItemSets>(), nullptr);
            EXPECT_FALSE(page->GetComponent<ItemSets>()->GetAllItem().empty());
            eng::Destroy(page);
        }

        EXPECT_NE(story->IconGoal(), nullptr);
        // GetTextGoal answers in the current language. For the comparison the language goes back
        // to 0, and the next pass sets its own again.
        for (int lang = 0; lang < kLanguages; ++lang) {
            UserData::LanguageId(lang);
            const std::string goal = story->GetTextGoal();
            EXPECT_FALSE(goal.empty()) << kLanguageNames[lang];
            if (lang > 0) {
                UserData::LanguageId(0);
                EXPECT_NE(goal, story->GetTextGoal()) << kLanguageNames[lang] << " goal is not translated";
            }
        }
        ASSERT_EQ(story->GetPageData().size(), 2u);
        for (const auto& page : story->GetPageData()) EXPECT_NE(page.get(), nullptr);
        // The frame after the destruction clears the story away before the next one is made.
        eng::Destroy(story->gameObject());
        engine_.Frame();
    }
}

TEST_F(StoryContentTest, EveryBubbleSpeaksItsLineInEveryLanguageWithAVoice) {
    for (const Level& lv : kLevels) {
        SCOPED_TRACE("story " + std::to_string(lv.storyId));
        // Each entry is the language digit followed by the text, so a word that is the same in two
        // languages, say "No!", still counts once for each. The set spans all four passes over the
        // story.
        std::set<std::string> spoken;
        for (int lang = 0; lang < kLanguages; ++lang) {
            SCOPED_TRACE(kLanguageNames[lang]);
            StoryData* story = MakeStory(lv, lang);
            ASSERT_NE(story, nullptr);
            eng::Transform* misc = Misc(story);
            int bubbles = 0;
            for (int i = 0; i < misc->childCount(); ++i) {
                eng::GameObject* go = misc->GetChild(i)->gameObject();
                ChatBox* bubble = go->GetComponent<ChatBox>();
                // Props share the node with the bubbles and are passed over.
                if (!bubble) continue;
                ++bubbles;
                go->SetActive(true);  // a bubble looks its line up when it first shows
                EXPECT_FALSE(bubble->TextToWrite().empty()) << go->name() << " has no line";
                // The index counts UTF-16 units and not bytes: a Cyrillic letter takes two bytes
                // in UTF-8 but is one unit, so size() would be too large for Russian.
                EXPECT_EQ(bubble->LastCharIndex(), ChatBox::Utf16Length(bubble->TextToWrite()));
                const auto& voice = bubble->LocalizeData().AudioData;
                // Dereferenced in the next check, hence an ASSERT.
                ASSERT_NE(voice, nullptr) << go->name() << " has no voice";
                EXPECT_GT(voice->length(), 0.5) << go->name();
                spoken.insert(std::to_string(lang) + bubble->TextToWrite());
            }
            EXPECT_GE(bubbles, 3);
            eng::Destroy(story->gameObject());
            engine_.Frame();
        }
        // Every line asset of the story is a whole line in four languages, and none is left over.
        const auto lines = eng::Resources::LoadAll<LocalizeSO>(LineFolder(lv.storyId));
        ASSERT_FALSE(lines.empty());
        // Counts one entry for each line asset and language, so five assets make 20.
        std::size_t entries = 0;
        for (const auto& line : lines) {
            // The list is indexed by language below, so its length must be settled first.
            ASSERT_EQ(line->GetLocalizeInfo().size(), static_cast<std::size_t>(kLanguages)) << line->path();
            for (int lang = 0; lang < kLanguages; ++lang) {
                const LocalizeInfo& info = line->GetLocalizeInfo()[lang];
                EXPECT_TRUE(spoken.count(std::to_string(lang) + info.TextData))
                    << line->path() << " (" << kLanguageNames[lang] << ") is spoken by no bubble";
                ++entries;
            }
        }
        // Every entry was found among the spoken lines above, so equal counts leave no bubble with
        // a text from elsewhere. Two assets with the same text in one language would also show, as
        // the set keeps just one of them.
        EXPECT_EQ(spoken.size(), entries);
    }
}

TEST_F(StoryContentTest, NarrationIsWrittenInEveryLanguageAndStaysOnThePage) {
    for (const Level& lv : kLevels) {
        // Filled with the first line in each language; four different ones are expected at the
        // end.
        std::set<std::string> firstLines;
        for (int lang = 0; lang < kLanguages; ++lang) {
            SCOPED_TRACE("story " + std::to_string(lv.storyId) + ", " + kLanguageNames[lang]);
            StoryData* story = MakeStory(lv, lang);
            ASSERT_NE(story, nullptr);
            ASSERT_EQ(story->GetPageData().size(), 2u);
            DiaryPage* right = story->GetPageData()[1].get();
            ASSERT_NE(right, nullptr);
            // One set of lines for each language; AllDiaryText below gives the set for the
            // language the story was made in.
            ASSERT_EQ(right->DiaryTextDataHolder().size(), static_cast<std::size_t>(kLanguages));
            const auto& lines = right->AllDiaryText();
            ASSERT_GE(lines.size(), 3u);
            for (const auto& ref : lines) {
                FillText* line = ref.get();
                ASSERT_NE(line, nullptr);
                // The whole chain of parents counts here, so a line in a hidden language block
                // fails.
                EXPECT_TRUE(line->gameObject()->activeInHierarchy()) << line->gameObject()->name();
                EXPECT_FALSE(line->TextToWrite().empty()) << line->gameObject()->name();
                eng::Text* label = line->Label();
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->font(), DiaryPage::NarrationFont(lang)) << "not in the page's handwriting";
                // The label gets the complete text in place of what is written so far, and the
                // layout has to be calculated anew before preferredWidth speaks for it.
                label->SetText(line->TextToWrite());
                label->CalculateLayoutInputHorizontal();
                // Counted from the middle of a 280-wide page the edge lies at 140, which is 252
                // from -112. The limit of 245 keeps 7 clear.
                EXPECT_LE(label->preferredWidth(), kNarrationWidth)
                    << "\"" << line->TextToWrite() << "\" runs off the page";
            }
            // Has to come before the story is destroyed, because `lines` refers into its page.
            firstLines.insert(lines.front()->TextToWrite());
            eng::Destroy(story->gameObject());
            engine_.Frame();
        }
        EXPECT_EQ(firstLines.size(), static_cast<std::size_t>(kLanguages)) << "a language repeats another's lines";
    }
}

// Every asset path a story file, its titles and its bubble lines name is there.
TEST_F(StoryContentTest, EveryReferencedAssetResolves) {
    // Only strings below these keys are taken for asset paths. A new key that names an asset has
    // to be added here to be checked.
    static const std::set<std::string> kAssetKeys = {"prefab",     "_sprite",       "_material",
                                                     "_iconGoal",  "_wearableSets", "_audioData",
                                                     "_audioClip", "_textData",     "AudioData"};
    std::vector<fs::path> files;
    for (const Level& lv : kLevels) {
        // The files are read straight from the content folder, while the existence of what they
        // name is asked of the resources.
        files.push_back(fs::path(WT_TEST_CONTENT_DIR) / (StoryData::StoryPath(lv.storyId) + ".json"));
        for (const auto& entry : fs::directory_iterator(fs::path(WT_TEST_CONTENT_DIR) / LineFolder(lv.storyId))) {
            files.push_back(entry.path());
        }
    }
    int checked = 0;
    // A std::function declared ahead of the lambda, so that the lambda can call itself by
    // reference.
    std::function<void(const json&, const std::string&, const fs::path&)> walk;
    walk = [&](const json& node, const std::string& key, const fs::path& file) {
        if (node.is_object()) {
            for (const auto& [k, v] : node.items()) walk(v, k, file);
        } else if (node.is_array()) {
            // Elements of an array keep the array's key, so each path in a "_wearableSets" list is
            // checked. A member of an object brings its own key.
            for (const json& v : node) walk(v, key, file);
        } else if (node.is_string() && kAssetKeys.count(key)) {
            ++checked;
            EXPECT_TRUE(eng::Resources::Exists(node.get<std::string>()))
                << file.filename() << ": " << key << " names the missing asset " << node.get<std::string>();
        }
    };
    for (const fs::path& file : files) {
        const json doc = ReadJson(file);
        // A broken file would otherwise hold no strings and pass unnoticed.
        ASSERT_FALSE(doc.is_discarded()) << file;
        walk(doc, "", file);
    }
    // Guards against a walk that finds next to nothing, for instance after the keys were renamed,
    // and so would pass without checking.
    EXPECT_GT(checked, 50);
}

// The stage plays from the pasted photograph to the written diary page, like a player sees it:
// every event fires, every bubble speaks, the stage is captured into its picture and the
// narration is written while the voice plays, until the level is won.
// Every stage bubble, resting where its script shows it, is inside the stage's picture and reads
// at the interface's body size in the default window (the stage plays at the main camera's own
// scale, 15.8 pixels a unit at 540 x 960), its line whole and clear of the bubble's border, in
// every language.
TEST_F(StoryContentTest, EveryStageBubbleReadsAtBodySizeInsideTheStage) {
    // Height of the view at distance d is 2 * d * tan(half the opening angle); the 25 degrees are
    // that half. Dividing the 960 pixels by it gives the scale.
    const float pixelsPerUnit = 960.0f / (2.0f * std::abs(Configs::CAM_Z) * std::tan(glm::radians(25.0f)));
    // This comes to 20 pixels, about 1.27 units at 15.8 pixels a unit.
    const float bodyPixels = 40.0f * 540.0f / 1080.0f;  // the popups' smallest body text
    for (const Level& lv : kLevels) {
        SCOPED_TRACE("story " + std::to_string(lv.storyId));
        for (int lang = 0; lang < kLanguages; ++lang) {
            SCOPED_TRACE(kLanguageNames[lang]);
            StoryData* story = MakeStory(lv, lang);
            ASSERT_NE(story, nullptr);
            const eng::Camera* stage =
                story->transform()->Find("StageCamera")->gameObject()->GetComponent<eng::Camera>();
            ASSERT_NE(stage, nullptr);
            testsupport::Area view;
            // The orthographic size is half the height. At 16:9, a half height of 9 gives a half
            // width of 16.
            const float halfH = stage->orthographicSize(), halfW = halfH * 16.0f / 9.0f;
            // Two opposite corners are enough to span the picture's rectangle.
            view.Add(stage->transform()->position() - eng::Vector3(halfW, halfH, 0));
            view.Add(stage->transform()->position() + eng::Vector3(halfW, halfH, 0));
            eng::Transform* misc = Misc(story);
            for (int i = 0; i < misc->childCount(); ++i) {
                eng::GameObject* go = misc->GetChild(i)->gameObject();
                ChatBox* bubble = go->GetComponent<ChatBox>();
                if (!bubble) continue;
                SCOPED_TRACE(go->name());
                go->SetActive(true);
                // Puts the bubble straight into its resting place and size without playing the
                // script. This has to happen before the panel and the text are measured.
                go->transform()->SetLocalPosition(bubble->EndPos());
                go->transform()->SetLocalScale(bubble->Scale());
                eng::Text* text = bubble->DialogText();
                // Measures the whole line, since a bubble that has just been shown may have
                // written none of it yet.
                text->SetText(bubble->TextToWrite());
                const auto* picture = go->transform()->Find("Panel")->gameObject()->GetComponent<eng::SpriteRenderer>();
                const testsupport::Area panel = testsupport::SpriteArea(*picture);
                const testsupport::Area ink = testsupport::InkOf(*text);
                EXPECT_TRUE(view.Holds(panel)) << panel.Describe() << " leaves the stage " << view.Describe();
                EXPECT_TRUE(text->layout().fitsBox()) << text->text();
                // The text has to stay 5 percent of the panel's height away from the border. The
                // same distance is used sideways, so a wide bubble does not need a wider margin.
                EXPECT_TRUE(panel.Holds(ink, 0.05f * panel.Height(), 0.05f * panel.Height())) << text->text();
                EXPECT_GE(testsupport::FontPixels(*text, pixelsPerUnit), bodyPixels) << text->text();
            }
            eng::Destroy(story->gameObject());
            engine_.Frame();
        }
    }
}

// One controller and one diary serve all eleven levels, so each story also has to start properly
// after the one before it.
TEST_F(StoryContentTest, EachStagePlaysThroughToTheWrittenDiary) {
    ASSERT_NE(Spawn("prefabs/main/SFXManager"), nullptr);
    // The controller finds the diary through the "diary" reference, and the stories come in later
    // through LoadStoryDiary.
    eng::GameObject* flow = SpawnJson(
        {{"name", "Story"},
         {"children", json::array({json{{"prefab", "prefabs/diary/Diary"}, {"id", "diary"}}})},
         {"components", json::array({json{{"type", "GameController"}, {"_diaryBook", {{"ref", "diary"}}}}})}});
    ASSERT_NE(flow, nullptr);
    GameController* game = flow->GetComponent<GameController>();
    ASSERT_NE(game, nullptr);
    engine_.Frame();

    for (const Level& lv : kLevels) {
        SCOPED_TRACE("story " + std::to_string(lv.storyId));
        // Set again for each level, so a level that was not won does not shift the ones after it.
        UserData::CurrentLevel(lv.level);
        game->LoadStoryDiary();
        StoryData* story = game->CurrentStory();
        ASSERT_NE(story, nullptr);
        // The story may go away while frames run, so the loop asks this reference each time
        // instead of using the plain pointer.
        eng::Ref<StoryData> ref(story);
        DiaryPage* right = story->GetPageData()[1].get();
        ASSERT_NE(right, nullptr);
        engine_.Frame();

        // Starts after loading, so it holds what is logged while the story plays. It ends with the
        // level.
        eng::Log::Capture log;
        // From here on the loop merely runs frames; nothing taps or calls the story, so it has to
        // reach its end unaided.
        story->AttachModel();
        bool allWritten = false;
        bool captured = false;
        bool voiced = false;
        // Stops as soon as the level changes, or after 90 s of play, which are 4500 frames.
        for (int frame = 0; frame * kStep < 90 && UserData::CurrentLevel() == lv.level; ++frame) {
            engine_.Frame();
            // The story's object going inactive is the sign that the stage was captured. The flag
            // makes sure that these checks run once.
            if (StoryData* s = ref.get(); s && !captured && !s->gameObject()->activeSelf()) {
                captured = true;
                // An index equal to the number of events means that the script ran past its last
                // event.
                EXPECT_EQ(s->CurrentEventIndex(), static_cast<int>(s->Events().size()));
                EXPECT_EQ(s->PictureMaterial()->GetInt(StoryData::IS_GET_NEW_IMAGE), 1);
                EXPECT_NE(s->Texture(), nullptr);
                eng::Transform* misc = Misc(s);
                for (int i = 0; i < misc->childCount(); ++i) {
                    if (const ChatBox* bubble = misc->GetChild(i)->gameObject()->GetComponent<ChatBox>()) {
                        EXPECT_EQ(bubble->CurrentCharIndex(), bubble->LastCharIndex()) << bubble->gameObject()->name();
                        // An empty bubble would pass the check above with 0 equal to 0.
                        EXPECT_GT(bubble->LastCharIndex(), 0) << bubble->gameObject()->name() << " said nothing";
                    }
                }
            }
            // Voices heard before the capture belong to the bubbles and do not count; only those
            // after it can be the narrator's.
            if (captured && SFXManager::Instance()->IsDialogPlaying()) voiced = true;
            if (captured && !allWritten) {
                // A page without lines must not count as written, so the value starts from whether
                // there are any. A single unfinished line makes it false again, and the next frame
                // tries anew.
                allWritten = !right->AllDiaryText().empty();
                for (const auto& line : right->AllDiaryText()) {
                    allWritten &= line->CurrentCharIndex() == line->LastCharIndex();
                }
            }
        }
        EXPECT_TRUE(captured) << "the stage script did not reach its end";
        EXPECT_TRUE(allWritten) << "the narration was not written";
        EXPECT_TRUE(voiced) << "the narrator did not speak";
        // Winning moves the profile on by one level, which is also what ended the loop.
        EXPECT_EQ(UserData::CurrentLevel(), lv.level + 1) << "the level was not won after the narration";
        for (const eng::Log::Line& line : log.lines()) {
            // Messages above Info count as failures only when they name one of the three folders
            // below; others are let through.
            if (line.level == eng::LogLevel::Info) continue;
            for (const char* mine : {"BoxChatLocalizeData/Story/", "sounds/narration/", "art/stories/"}) {
                EXPECT_EQ(line.text.find(mine), std::string::npos) << line.text;
            }
        }
    }
}

}  // namespace
