/*
 * Checks the objects, particle effects, emote voices and hand skins that an ObjectsManager makes,
 * first against small templates and then against the game's own content. The fixture writes those
 * templates as JSON and SVG into a temporary folder, loads a factory prefab that refers to them by
 * path, and hands the component to the test. Tests call the factory, advance a fixed-step engine
 * by whole frames, and look at the scene tree, the particle state or the captured log. Content
 * root, preference store, remote config and random seed are shared by everything in the process,
 * so each setup installs its own and the teardown has to undo them.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "game/core/CameraController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/dressup/RegisterEffectsTypes.h"
#include "game/shell/PriceTag.h"
#include "sdk/TW_Data.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using TallowindSDK::TW_Data;

// Sums of this step carry no rounding error, so a test can stop a known number of frames before or
// after a deadline: 2 seconds is exactly 32 frames.
constexpr double kStep = 0.0625;  // 16 frames a second, exact in binary

// The stop action also decides playOnAwake. "Destroy" gives an effect that starts by itself and
// removes its object when finished, while "None" gives one that waits for a Play call and stays in
// the scene. With a duration of 1 second and a lifetime of 0.5, a run that does not loop is over
// after about 1.5 seconds.
json Particle(const std::string& name, bool looping = false, const char* stopAction = "Destroy") {
    return {{"name", name},
            {"components", json::array({json{{"type", "ParticleSystem"},
                                             {"_looping", looping},
                                             {"_duration", 1.0},
                                             {"_playOnAwake", std::string(stopAction) == "Destroy"},
                                             {"_startLifetime", {{"min", 0.5}, {"max", 0.5}}},
                                             {"_rateOverTime", 20.0},
                                             {"_stopAction", stopAction}}})}};
}

// An empty transform is left out of the JSON altogether, so the prefab then loads with the default
// one.
json Sprite(const std::string& name, json transform = json::object()) {
    json go = {{"name", name}, {"components", json::array({json{{"type", "SpriteRenderer"}}})}};
    if (!transform.empty()) go["transform"] = std::move(transform);
    return go;
}

// An engine on a fixed clock, a content folder of its own holding a factory whose templates are
// small prefabs, and a preference store for the remote flag.
class ObjectsManagerEffectsTest : public ::testing::Test {
protected:
    // The engine and the folder already exist when this body runs, because members are built
    // first. The types are registered before a test loads prefabs, since the JSON names its
    // components by string.
    ObjectsManagerEffectsTest() : engine_(std::make_unique<eng::FixedStepClock>(kStep)) {
        RegisterAllTypes();
        RegisterEffectsTypes();
        eng::Resources::SetContentRoot(root_.path());
        // Prefs receives a bare pointer while store_ keeps the ownership, so the store has to live
        // as long as the test uses preferences.
        store_ = std::make_unique<eng::PreferenceStore>(root_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        // The "true" here is the default that counts while no value is stored for the key. The
        // inspector test relies on it for its unset case.
        TW_Data::SetRemoteConfig(std::make_shared<TallowindSDK::TW_RemoteConfig>(
            std::vector<TallowindSDK::RemoteConfigData>{{"is_new_battle", TallowindSDK::DATA_TYPE::BOOLEAN, "true"}}));
        // A fixed seed makes the random skin draws the same on each run.
        eng::Random::InitState(7);
    }
    // The body runs before the members are destroyed, so the engine, the store and the temporary
    // folder still exist while the shared state is put back for the next test.
    ~ObjectsManagerEffectsTest() override {
        ObjectsManager::Reset();
        TW_Data::ResetRemoteConfig();
        eng::Time::SetTimeScale(1);
        testsupport::ReleaseContentFolder();
    }

    void Write(const std::string& path, const json& content) {
        testsupport::WriteJsonAsset(root_.path(), path, content);
    }
    // A failed ASSERT leaves only this helper, not its caller. MakeFactory carries on after it,
    // and the test is marked as failed.
    void WriteText(const std::string& file, const std::string& text) {
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(root_ / file, text));
    }

    // Writes every template and returns the factory's component entry; `change` edits it first.
    ObjectsManager* MakeFactory(const std::function<void(json&)>& change = {}) {
        // Position and scale differ from the defaults on purpose: a copy that kept its template's
        // transform would show up in the badge test, which expects local position 0 and scale 1.
        // IconAds has an offset for the same reason.
        Write("T/Outline", Sprite("Outline", {{"position", {3, 4, 0}}, {"scale", {2, 2, 1}}}));
        Write("T/Silhouette", Sprite("Silhouette"));
        Write("T/IconAds", Sprite("IconAds", {{"position", {1, 1, 0}}}));
        // The tag's _text field refers to the child's Text component by the id "label", so the two
        // strings must stay equal.
        Write("T/PriceTag",
              {{"name", "PriceTag"},
               {"components",
                json::array({json{{"type", "Canvas"}}, json{{"type", "PriceTag"}, {"_text", {{"ref", "label"}}}}})},
               {"children",
                json::array({json{{"name", "Label"},
                                  {"components", json::array({json{{"type", "Text"}, {"id", "label"}}})}}})}});
        for (const char* n : {"Classic0", "Classic1", "New0", "New1", "Bubble"})
            Write(std::string("T/") + n, Sprite(n));
        // Only Trail loops, so it goes on emitting until told to stop. The other five end by
        // themselves, and all six start on awake and destroy their object at the end.
        for (const char* n : {"Trail", "Sparkle", "SparkleSmall", "House", "Equip", "Firework"})
            Write(std::string("T/") + n, Particle(n, std::string(n) == "Trail"));
        Write("T/Hand", {{"type", "Material"}, {"_shader", "Sprites/Default"}});
        Write("T/Tut", {{"type", "Material"}, {"_shader", "Sprites/Default"}});
        // The three skins have the same picture, so they can be told apart only by texture object.
        // The skin test compares pointers for that reason.
        const std::string svg =
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="#F7A8C4"/></svg>)";
        for (const char* n : {"SkinA", "SkinB", "SkinC"}) WriteText(std::string("T/") + n + ".svg", svg);
        for (const char* n : {"Haha", "Love"})
            Write(std::string("T/") + n,
                  {{"type", "SynthSound"}, {"layers", json::array({json{{"wave", "Sine"}, {"duration", 0.1}}})}});

        // Templates are named by asset path, while the two emote effects are references to ids
        // inside the same prefab. Those ids are given to the children further down.
        json factory = {{"type", "ObjectsManager"},
                        {"_outline", "T/Outline"},
                        {"_silhouette", "T/Silhouette"},
                        {"_itemInspector", {"T/Classic0", "T/Classic1"}},
                        {"_newItemInspector", {"T/New0", "T/New1"}},
                        {"_sparkingTrail", "T/Trail"},
                        {"_dollSparkingBox", "T/Sparkle"},
                        {"_dollSparkingBoxSmall", "T/SparkleSmall"},
                        {"_effDollHouse", "T/House"},
                        {"_dollEquip", "T/Equip"},
                        {"_paperFirework", "T/Firework"},
                        {"_priceTag", "T/PriceTag"},
                        {"_iconAds", "T/IconAds"},
                        {"_chatbox", "T/Bubble"},
                        {"_handMaterial", "T/Hand"},
                        {"_tutMaterial", "T/Tut"},
                        {"_listTextureHand", {"T/SkinA", "T/SkinB", "T/SkinC"}},
                        {"_emoteAudio", {"T/Haha", "T/Love"}},
                        {"_effHaha", {{"ref", "haha"}}},
                        {"_effLove", {{"ref", "love"}}}};
        // The edit comes after all fields are filled in and before the prefab is written, so a
        // test can blank or replace a single field and keep the rest.
        if (change) change(factory);
        // The emote effects stay in the scene between stories.
        json haha = Particle("EffHaha", true, "None"), love = Particle("EffLove", true, "None");
        haha["id"] = "haha";
        love["id"] = "love";
        // The factory stands at z = 10 so that world and local positions differ. An effect asked
        // for at (4, -6, 0) but placed in local space would end up at z = 10 and fail its distance
        // check.
        Write("Factory" + std::to_string(made_), {{"name", "ObjectsManager"},
                                                  {"transform", {{"position", {0, 0, 10}}}},
                                                  {"components", json::array({factory})},
                                                  {"children", json::array({haha, love})}});
        // The counter moves on only after the file was written under the same number. A second
        // factory in one test thus gets its own path, Factory1 after Factory0.
        auto prefab = eng::Resources::Load<eng::Prefab>("Factory" + std::to_string(made_++));
        eng::GameObject* go = prefab ? eng::Instantiate(prefab) : nullptr;
        // ASSERT macros can't be used in a function that returns a value, so a failed load is
        // reported as null and callers check for it before going on.
        return go ? go->GetComponent<ObjectsManager>() : nullptr;
    }

    // Looks up an effect among the factory's children by object name; null if there is no such
    // child or it has no particle system.
    eng::ParticleSystem* Eff(ObjectsManager* f, const char* name) {
        eng::Transform* child = f->transform()->Find(name);
        return child ? child->gameObject()->GetComponent<eng::ParticleSystem>() : nullptr;
    }

    // Rounds to the nearest whole frame: 1.875 seconds gives 30 frames and 0.25 gives 4.
    void Run(double seconds) { engine_.RunFrames(static_cast<int>(seconds / kStep + 0.5)); }

    static bool Logged(const eng::Log::Capture& capture, const std::string& part) { return capture.ContainsPart(part); }

    // Declared first so that it is built before the engine and the store and destroyed after them;
    // the store's file lies inside this folder.
    wt_test::TempFolder root_{"effects"};
    eng::Engine engine_;
    std::unique_ptr<eng::PreferenceStore> store_;
    int made_ = 0;
};

// ---- battle inspectors ----

TEST_F(ObjectsManagerEffectsTest, TheRemoteFlagPicksTheInspectorLayout) {
    ObjectsManager* factory = MakeFactory();
    ASSERT_NE(factory, nullptr);
    // The index counts inside whichever list the flag selects. Both lists hold two entries, so 2
    // is the first index past the end and -1 the one before the start.
    const struct {
        const char* flag;  // stored remote value, or null for none fetched yet
        int index;
        const char* copied;  // root name of the copy, or null for none
    } cases[] = {
        {"0", 1, "Classic1(Clone)"}, {"0", 0, "Classic0(Clone)"},
        {"1", 1, "New1(Clone)"},     {nullptr, 0, "New0(Clone)"},  // the asset's default is true
        {"0", 2, nullptr},           {"1", -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flag ? c.flag : "unset") + " #" + std::to_string(c.index));
        // Each round either stores the flag or deletes it, so no case inherits the value of the
        // one before.
        if (c.flag)
            TW_Data::StoreBoolData("is_new_battle", std::string(c.flag) == "1");
        else
            eng::Prefs::DeleteKey("is_new_battle");
        // Begins after the flag is set, so the lines checked below come from the creation call
        // alone.
        eng::Log::Capture capture;
        eng::SpriteRenderer* copy = factory->CreateItemInspection<eng::SpriteRenderer>(c.index);
        if (!c.copied) {
            EXPECT_EQ(copy, nullptr);
            EXPECT_TRUE(Logged(capture, "has no inspector " + std::to_string(c.index)));
            continue;
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->gameObject()->name(), c.copied);
        EXPECT_EQ(copy->transform()->parent(), factory->transform());
    }
}

// ---- emote voices and effects ----

TEST_F(ObjectsManagerEffectsTest, EmoteVoicesAreReadOnlyInsideTheList) {
    ObjectsManager* factory = MakeFactory();
    ASSERT_NE(factory, nullptr);
    ASSERT_EQ(factory->EmoteAudioCount(), 2);
    const auto haha = eng::Resources::Load<eng::AudioClip>("T/Haha");
    const auto love = eng::Resources::Load<eng::AudioClip>("T/Love");
    ASSERT_TRUE(haha && love);
    // Clips are compared by pointer, so the factory must hand out the very object that Resources
    // returns for the path.
    const struct {
        int index;
        std::shared_ptr<eng::AudioClip> clip;
    } cases[] = {{0, haha}, {1, love}, {2, nullptr}, {3, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(factory->GetEmoteAudio(c.index), c.clip) << "index " << c.index;
}

TEST_F(ObjectsManagerEffectsTest, EmoteSequencePlaysAfterTwoSecondsForFiveAndStopsOnRequest) {
    ObjectsManager* factory = MakeFactory();
    ASSERT_NE(factory, nullptr);
    // A Ref tests false once its object is gone, which lets the lambda below ask for the state
    // without touching a destroyed effect.
    eng::Ref<eng::ParticleSystem> haha(Eff(factory, "EffHaha"));
    eng::Ref<eng::ParticleSystem> love(Eff(factory, "EffLove"));
    ASSERT_TRUE(haha && love);
    auto playing = [&] { return std::pair{haha && haha->isPlaying(), love && love->isPlaying()}; };
    const std::pair off{false, false}, on{true, true};

    {  // nothing started yet: stopping is harmless and says nothing
        eng::Log::Capture capture;
        factory->StopEff();
        EXPECT_TRUE(capture.lines().empty());
        EXPECT_EQ(playing(), off);
        EXPECT_FALSE(factory->EffRoutine.IsRunning());
    }

    factory->ActiveEffWhenDone(false);
    // Three seconds go past the two-second wait, so a sequence started by mistake would be playing
    // by now.
    Run(3);
    EXPECT_EQ(playing(), off) << "false starts nothing";
    EXPECT_FALSE(factory->EffRoutine.IsRunning());

    factory->ActiveEffWhenDone(true);
    EXPECT_TRUE(factory->EffRoutine.IsRunning());
    // The checks sit 0.125 seconds, or two frames, on either side of each deadline. Counted from
    // the start they fall at 1.875 and 2.125 around the start of play at 2, then at 6.875 and
    // 7.125 around the end at 7.
    Run(1.875);
    EXPECT_EQ(playing(), off) << "still waiting";
    Run(0.25);
    EXPECT_EQ(playing(), on);
    Run(4.75);
    EXPECT_EQ(playing(), on) << "five seconds are not over";
    Run(0.25);
    EXPECT_EQ(playing(), off);
    EXPECT_FALSE(factory->EffRoutine.IsRunning());

    // The finished sequence can be started again. This time it is stopped one second into its
    // play, and the six seconds after that reach beyond the point where it would have ended.
    factory->ActiveEffWhenDone(true);
    Run(3);
    ASSERT_EQ(playing(), on);
    factory->StopEff();
    EXPECT_EQ(playing(), off);
    EXPECT_FALSE(factory->EffRoutine.IsRunning());
    Run(6);
    EXPECT_EQ(playing(), off) << "a stopped sequence never comes back";
}

// ---- score trail ----

TEST_F(ObjectsManagerEffectsTest, ScoreTrailArrivesAndStopsEmittingWithOrWithoutCallback) {
    ObjectsManager* factory = MakeFactory();
    ASSERT_NE(factory, nullptr);
    const eng::Vector3 from{-5, 2, 0}, to{6, -3, 0};
    for (bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback ? "with callback" : "without callback");
        int called = 0;
        // Stays empty in the second round. Calling an empty std::function throws, so the factory
        // has to test it before the call on arrival.
        std::function<void()> callBack;
        if (withCallback) callBack = [&] { ++called; };
        eng::ParticleSystem* trail = factory->ShowScoreEffect(from, to, callBack);
        ASSERT_NE(trail, nullptr);
        eng::Ref<eng::ParticleSystem> ref(trail);
        EXPECT_EQ(trail->transform()->parent(), factory->transform());
        EXPECT_NEAR(glm::distance(trail->transform()->position(), from), 0.0f, 1e-4f);
        // The flight ends between the two checks: after 8 frames (0.5 s) the trail is still
        // moving, after 12 frames (0.75 s) it is at the target.
        Run(0.5);
        ASSERT_TRUE(ref);
        EXPECT_TRUE(trail->isEmitting()) << "still on its way";
        EXPECT_EQ(called, 0);
        Run(0.25);
        // The raw pointer is used again below, so the test first makes sure the object has
        // outlived its arrival.
        ASSERT_TRUE(ref);
        EXPECT_NEAR(glm::distance(trail->transform()->position(), to), 0.0f, 1e-4f);
        // The template loops, so emission ends here because the factory stopped it and not because
        // the effect ran out.
        EXPECT_FALSE(trail->isEmitting());
        EXPECT_EQ(called, withCallback ? 1 : 0);
    }
}

TEST_F(ObjectsManagerEffectsTest, ScoreWithoutATrailTemplateStillLands) {
    ObjectsManager* factory = MakeFactory([](json& f) { f["_sparkingTrail"] = nullptr; });
    ASSERT_NE(factory, nullptr);
    eng::Log::Capture capture;
    int called = 0;
    // No frame is run before the count is checked, so without a trail the callback must be called
    // inside ShowScoreEffect itself. A caller waiting for the score to land is not left hanging.
    EXPECT_EQ(factory->ShowScoreEffect({0, 0, 0}, {1, 1, 0}, [&] { ++called; }), nullptr);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(Logged(capture, "TW Error: ObjectsManager _sparkingTrail is not set"));
}

// ---- objects for items ----

TEST_F(ObjectsManagerEffectsTest, ItemBadgesSitOnTheirItem) {
    ObjectsManager* factory = MakeFactory();
    ASSERT_NE(factory, nullptr);
    // Any prefab with a sprite will do as the item. Its position, scale and sorting order are set
    // to unusual values so that the results can be traced back to it: order 12 puts the outline at
    // 11.
    eng::GameObject* item = eng::Instantiate(eng::Resources::Load<eng::Prefab>("T/Silhouette"));
    ASSERT_NE(item, nullptr);
    item->transform()->SetPosition({7, -2, 0});
    item->transform()->SetLocalScale({0.5f, 0.5f, 1});
    item->GetComponent<eng::SpriteRenderer>()->SetSortingOrder(12);
    eng::Transform* parent = item->transform();

    eng::SpriteRenderer* outline = factory->CreateOutline(parent);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->transform()->localScale(), eng::Vector3(1, 1, 1)) << "the template's scale is reset";
    EXPECT_EQ(outline->sortingOrder(), 11) << "just behind its item";

    eng::SpriteRenderer* silhouette = factory->CreateSilhouette(parent);
    ASSERT_NE(silhouette, nullptr);
    eng::GameObject* ads = factory->ShowIconAds(parent);
    ASSERT_NE(ads, nullptr);
    eng::GameObject* tag = factory->ShowPriceTag(350, parent);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->GetComponentInChildren<eng::Text>()->text(), "350");

    // Zero local position means the badge sits exactly on the item, whatever offset its template
    // had, such as (3, 4, 0) for the outline.
    for (eng::GameObject* go : {outline->gameObject(), silhouette->gameObject(), ads, tag}) {
        SCOPED_TRACE(go->name());
        EXPECT_EQ(go->transform()->parent(), parent);
        EXPECT_EQ(go->transform()->localPosition(), eng::Vector3(0, 0, 0));
    }

    // A missing parent yields null and an error naming the field, not an object left loose in the
    // scene.
    eng::Log::Capture capture;
    EXPECT_EQ(factory->CreateOutline(nullptr), nullptr);
    EXPECT_EQ(factory->ShowPriceTag(10, nullptr), nullptr);
    EXPECT_TRUE(Logged(capture, "TW Error: ObjectsManager _priceTag asked for without a parent"));
}

TEST_F(ObjectsManagerEffectsTest, ParticleEffectsAppearAtThePlaceUnderTheFactory) {
    ObjectsManager* factory = MakeFactory();
    ASSERT_NE(factory, nullptr);
    using Show = eng::ParticleSystem* (ObjectsManager::*)(const eng::Vector3&);
    // Each method is paired with the name of the copy it should produce, so two methods wired to
    // each other's templates would fail here.
    const struct {
        const char* name;
        Show show;
    } cases[] = {{"Equip(Clone)", &ObjectsManager::ShowDollEquip},
                 {"Firework(Clone)", &ObjectsManager::ShowPaperFirework},
                 {"Sparkle(Clone)", &ObjectsManager::ShowDollSparklingBox},
                 {"SparkleSmall(Clone)", &ObjectsManager::ShowDollSparklingBoxSmall},
                 {"House(Clone)", &ObjectsManager::ShowEffDollHouse}};
    const eng::Vector3 at{4, -6, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::ParticleSystem* eff = (factory->*c.show)(at);
        ASSERT_NE(eff, nullptr);
        EXPECT_EQ(eff->gameObject()->name(), c.name);
        EXPECT_EQ(eff->transform()->parent(), factory->transform());
        EXPECT_NEAR(glm::distance(eff->transform()->position(), at), 0.0f, 1e-4f);
    }
    // A copy at a world position removes itself once its one run is over.
    eng::Ref<eng::ParticleSystem> last(factory->ShowDollEquip(at));
    // The effect needs about 1.5 seconds for its run and its last particles, so four seconds leave
    // ample room.
    Run(4);
    EXPECT_FALSE(last);
}

TEST_F(ObjectsManagerEffectsTest, ABubbleIsMadeAtTheWorldPosition) {
    ObjectsManager* factory = MakeFactory();
    ASSERT_NE(factory, nullptr);
    eng::SpriteRenderer* bubble = factory->ShowCustomChatbox<eng::SpriteRenderer>({2, 9, 0});
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->gameObject()->name(), "Bubble(Clone)");
    EXPECT_EQ(bubble->transform()->parent(), factory->transform());
    EXPECT_NEAR(glm::distance(bubble->transform()->position(), eng::Vector3(2, 9, 0)), 0.0f, 1e-4f);

    eng::Log::Capture capture;
    // The Bubble template carries only a SpriteRenderer, so asking for another component type has
    // to fail with null and a log line.
    EXPECT_EQ(factory->ShowCustomChatbox<eng::ParticleSystem>({0, 0, 0}), nullptr)
        << "a template without the asked-for component on its root";
    EXPECT_TRUE(Logged(capture, "_chatbox has no"));
}

// ---- hand skins ----

TEST_F(ObjectsManagerEffectsTest, BothHandsWearTheSameRandomSkin) {
    ObjectsManager* factory = MakeFactory();
    ASSERT_NE(factory, nullptr);
    const auto hand = eng::Resources::Load<eng::Material>("T/Hand");
    const auto tut = eng::Resources::Load<eng::Material>("T/Tut");
    std::set<const eng::Texture*> skins;
    for (const char* n : {"T/SkinA", "T/SkinB", "T/SkinC"}) skins.insert(eng::Resources::Load<eng::Texture>(n).get());
    // Guards the test itself: if two paths gave the same texture, the count of worn skins below
    // would mean nothing.
    ASSERT_EQ(skins.size(), 3u);
    std::set<const eng::Texture*> worn;
    // With even draws, the chance that 30 rounds miss one of three skins is about 3 × (2/3)^30,
    // under 2 in 100,000, and the fixed seed keeps the outcome the same from run to run.
    for (int i = 0; i < 30; ++i) {
        factory->RandomizeHandTexture();
        const eng::Texture* t = hand->GetTexture("_MainTex").get();
        // Both materials must change in the same call, so they are compared after each draw and
        // not just at the end.
        ASSERT_EQ(t, tut->GetTexture("_MainTex").get());
        ASSERT_TRUE(skins.count(t));
        worn.insert(t);
    }
    EXPECT_EQ(worn.size(), 3u) << "every skin comes up";

    // With no skins there is nothing to draw from; the factory must report this rather than pick
    // an index from an empty list.
    ObjectsManager* bare = MakeFactory([](json& f) { f["_listTextureHand"] = json::array(); });
    ASSERT_NE(bare, nullptr);
    eng::Log::Capture capture;
    bare->RandomizeHandTexture();
    EXPECT_TRUE(Logged(capture, "TW Error: ObjectsManager _listTextureHand is empty"));
}

}  // namespace

namespace {

// ---- the game's own factory ----

// The authored factory and templates: every operation the game calls makes its object.
TEST(ObjectsManagerContentTest, TheAuthoredFactoryMakesEveryEffect) {
    // This test does without the fixture, so it sets up its own engine and has to restore the
    // content root itself.
    eng::Engine engine(std::make_unique<eng::FixedStepClock>(kStep));
    RegisterAllTypes();
    RegisterEffectsTypes();
    const std::filesystem::path oldRoot = eng::Resources::contentRoot();
    eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
    // Capturing starts before the first load, so errors from reading the assets count in the check
    // at the end as well.
    eng::Log::Capture capture;
    // Price tags face the main camera, as in the game's scenes.
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->AddComponent<eng::Camera>();
    cam->AddComponent<CameraController>();

    auto prefab = eng::Resources::Load<eng::Prefab>("prefabs/effects/ObjectsManager");
    ASSERT_NE(prefab, nullptr) << ::testing::PrintToString(capture.texts());
    eng::GameObject* go = eng::Instantiate(prefab);
    ASSERT_NE(go, nullptr);
    ObjectsManager* factory = go->GetComponent<ObjectsManager>();
    ASSERT_NE(factory, nullptr);

    // The ad icon's prefab serves as the item here. It is created outside the factory, so neither
    // it nor the badges attached to it add to the factory's child count below.
    eng::GameObject* item = eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/effects/IconAds"));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(factory->CreateOutline(item->transform()), nullptr);
    EXPECT_NE(factory->CreateSilhouette(item->transform()), nullptr);
    EXPECT_NE(factory->ShowIconAds(item->transform()), nullptr);
    eng::GameObject* tag = factory->ShowPriceTag(1200, item->transform());
    ASSERT_NE(tag, nullptr);
    ASSERT_NE(tag->GetComponentInChildren<eng::Text>(), nullptr) << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(tag->GetComponentInChildren<eng::Text>()->text(), "1200");
    for (auto show :
         {&ObjectsManager::ShowDollEquip, &ObjectsManager::ShowPaperFirework, &ObjectsManager::ShowDollSparklingBox,
          &ObjectsManager::ShowDollSparklingBoxSmall, &ObjectsManager::ShowEffDollHouse}) {
        eng::ParticleSystem* eff = (factory->*show)({0, 15, 0});
        ASSERT_NE(eff, nullptr);
        EXPECT_TRUE(eff->isPlaying()) << eff->gameObject()->name();
    }
    // The count is read only after the long run, and must then be exactly one: the trail arrived
    // and reported it once.
    int landed = 0;
    ASSERT_NE(factory->ShowScoreEffect({-10, 0, 0}, {10, 0, 0}, [&] { ++landed; }), nullptr);
    for (int i = 0; i < factory->EmoteAudioCount(); ++i) EXPECT_NE(factory->GetEmoteAudio(i), nullptr) << i;
    // The loop above passes without checking anything if the list is empty, so at least one voice
    // is required.
    EXPECT_GE(factory->EmoteAudioCount(), 1);
    factory->ActiveEffWhenDone(true);

    // Every one-shot effect is gone again once it has played; the emote effects have stopped.
    engine.RunFrames(static_cast<int>(10 / kStep));
    EXPECT_EQ(landed, 1);
    // The five effects and the score trail were all made under the factory, so a leftover from any
    // of them would raise this count above two.
    EXPECT_EQ(go->transform()->childCount(), 2) << "only the two emote effects stay";
    for (const char* name : {"EffHaha", "EffLove"}) {
        eng::Transform* eff = go->transform()->Find(name);
        ASSERT_NE(eff, nullptr) << name;
        EXPECT_FALSE(eff->gameObject()->GetComponent<eng::ParticleSystem>()->isPlaying()) << name;
    }
    for (const auto& line : capture.lines()) EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;

    // Done while the engine is still alive, since it is a local that goes only when the test
    // returns. The loaded assets are dropped before the old root comes back, so that none from
    // this folder are left for later tests.
    ObjectsManager::Reset();
    eng::Resources::Clear();
    eng::Resources::SetContentRoot(oldRoot);
}

}  // namespace
