/*
 * Writes a sprite, a material, an animator controller and a prefab as files, loads them through
 * Resources and checks the resulting components field by field. The constructor prepares the files
 * and the global registries, and ExpectAuthored holds the expected values, which are applied to an
 * instance and to a copy of it before the animator runs. A second prefab with deliberate mistakes
 * must still load, with the mistakes named in the log.
 */
#include "tests/engine/render/RenderFixture.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/SortingLayers.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>

using namespace eng;

namespace {

namespace fs = std::filesystem;

// Every rendering component authored in content, loaded through the assets module.
class ContentFieldsTest : public rendertest::RenderFixture {
protected:
    ContentFieldsTest() {
        fs::create_directories(dir_ / "Sprites");
        fs::create_directories(dir_ / "Materials");
        fs::create_directories(dir_ / "Anim");
        // The view box of 100 by 50 comes out as a texture 100 wide and a sprite of 1 by 0.5
        // units, so 100 pixels to a unit.
        Write(
            "Sprites/Dot.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 50"><rect width="100" height="50" fill="#F7A8C4"/></svg>)");
        Write("Materials/Hand.json", R"({"type": "Material", "_shader": "Opacity",
            "_floats": [{"name": "_Opacity", "value": 0.5}],
            "_colors": [{"name": "_Color", "value": "#FF000080"}],
            "_textures": [{"name": "_MainTex", "texture": "Sprites/Dot"}]})");
        Write("Anim/Case.json", R"({"type": "AnimatorController",
            "_parameters": [{"_name": "Close", "_type": "Trigger"}],
            "_states": [
              {"_name": "Idle", "_clip": {"_loop": true, "_length": 1}},
              {"_name": "Closing", "_clip": {"_length": 0.5,
                "_tracks": [{"_path": "", "_property": "localScale.y", "_interpolation": "Linear",
                             "_curve": {"keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]}}],
                "_events": [{"_time": 0.5, "_function": "OnAnimEnd"}]}}],
            "_transitions": [{"_from": "Any", "_to": "Closing",
                              "_conditions": [{"_parameter": "Close", "_mode": "If"}]}],
            "_defaultState": "Idle"})");
        // The root's Animator names a controller file, while the one on Pulse has its states and
        // parameters inline, so both ways of authoring are covered.
        Write("Effect.json", R"({"name": "Effect", "layer": 8, "components": [
            {"type": "SpriteRenderer", "_sprite": "Sprites/Dot", "_color": "#00FF00FF", "_flipX": true,
             "_sortingLayer": "Front", "_sortingOrder": 7, "_material": "Materials/Hand"},
            {"type": "Camera", "_orthographic": true, "_orthographicSize": 30, "_depth": 2, "_cullingMask": 256,
             "_clearFlags": "Depth", "_backgroundColor": "#102030FF", "_rect": {"x": 0, "y": 0, "width": 0.5, "height": 1}},
            {"type": "ParticleSystem", "_looping": false, "_duration": 2, "_rateOverTime": 0,
             "_bursts": [{"_time": 0, "_count": 12}], "_startLifetime": {"min": 1, "max": 2},
             "_startColor": "#FFE08AFF", "_shape": "Circle", "_stopAction": "Destroy", "_seed": 5,
             "_sizeOverLifetime": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
             "_colorOverLifetime": {"_keys": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 1, "color": "#FFFFFF00"}]}},
            {"type": "Animator", "_controller": "Anim/Case", "_speed": 2}],
          "children": [{"name": "Pulse", "components": [{"type": "Animator",
            "_parameters": [{"_name": "On", "_type": "Bool", "_default": 1}],
            "_states": [{"_name": "Beat", "_clip": {"_loop": true, "_length": 1}}]}]}]})");
        // Types have to be registered before anything is loaded, as the files refer to them by
        // name. The layer list must contain Front, which the sprite renderer asks for.
        RegisterAssetTypes();
        RegisterRenderTypes();
        SortingLayers::Reset();
        SortingLayers::Configure(std::vector<std::string>{"Default", "Front"});
        // Clearing first keeps assets loaded under an earlier content root from being returned for
        // the same paths.
        Resources::Clear();
        Resources::SetContentRoot(dir_.path());
    }
    // Resources and SortingLayers hold state shared by the whole process, so it is reset for the
    // next test. This body runs before dir_ is destroyed, so the assets are dropped while their
    // files still exist.
    ~ContentFieldsTest() override {
        Resources::Clear();
        SortingLayers::Reset();
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // a load follows. The subfolder must exist already, because ofstream does not create it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }

    // Checks the loaded values on an instance (or a copy of one).
    static void ExpectAuthored(GameObject* go) {
        ASSERT_NE(go, nullptr);
        auto* sr = go->GetComponent<SpriteRenderer>();
        ASSERT_NE(sr, nullptr);
        ASSERT_TRUE(sr->sprite());
        EXPECT_EQ(sr->sprite()->size(), Vector2(1, 0.5f));
        EXPECT_EQ(sr->color(), Color(0, 1, 0, 1));
        EXPECT_TRUE(sr->flipX());
        EXPECT_EQ(sr->sortingLayerName(), "Front");
        EXPECT_EQ(sr->sortingOrder(), 7);
        ASSERT_TRUE(sr->material());
        EXPECT_EQ(sr->material()->shader(), "Opacity");
        EXPECT_EQ(sr->material()->GetFloat("_Opacity"), 0.5f);
        // Alpha is the last pair of digits in the colour text, and hex 80 is 128.
        EXPECT_EQ(sr->material()->GetColor("_Color"), Color::FromBytes(255, 0, 0, 128));
        ASSERT_TRUE(sr->material()->mainTexture());
        EXPECT_EQ(sr->material()->mainTexture()->width(), 100);

        auto* cam = go->GetComponent<Camera>();
        ASSERT_NE(cam, nullptr);
        EXPECT_TRUE(cam->orthographic());
        EXPECT_EQ(cam->orthographicSize(), 30);
        EXPECT_EQ(cam->depth(), 2);
        // 256 is 1 << 8, the bit of layer 8, which the prefab's root is on.
        EXPECT_EQ(cam->cullingMask(), 256);
        EXPECT_EQ(cam->clearFlags(), CameraClearFlags::Depth);
        EXPECT_EQ(cam->backgroundColor(), Color::FromBytes(0x10, 0x20, 0x30));
        EXPECT_EQ(cam->rect(), (Rect{0, 0, 0.5f, 1}));

        auto* ps = go->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        EXPECT_FALSE(ps->looping);
        ASSERT_EQ(ps->bursts.size(), 1u);
        EXPECT_EQ(ps->bursts[0].count, 12);
        EXPECT_EQ(ps->startLifetime.max, 2);
        EXPECT_EQ(ps->shape, ParticleShape::Circle);
        EXPECT_EQ(ps->stopAction, ParticleStopAction::Destroy);
        // The size keys give no tangents, so anything from 0.3 to 0.7 passes at the middle; the
        // colour keys blend evenly and must give 0.5.
        EXPECT_NEAR(ps->sizeOverLifetime.Evaluate(0.5f), 0.5f, 0.2f);
        EXPECT_NEAR(ps->colorOverLifetime.Evaluate(0.5f).a, 0.5f, 1e-3f);

        auto* anim = go->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->speed(), 2);
        // Holds before any frame has run, so the controller is in place as soon as the object is
        // made.
        EXPECT_EQ(anim->currentStateName(), "Idle");
        auto* pulse = go->transform()->Find("Pulse")->gameObject()->GetComponent<Animator>();
        ASSERT_NE(pulse, nullptr);
        EXPECT_EQ(pulse->currentStateName(), "Beat");
        EXPECT_TRUE(pulse->GetBool("On"));
    }

    wt_test::TempFolder dir_{"render-content"};
};

TEST_F(ContentFieldsTest, PrefabsAndTheirCopiesCarryEveryRenderingField) {
    Log::Capture log;
    auto prefab = Resources::Load<Prefab>("Effect");
    ASSERT_TRUE(prefab) << ::testing::PrintToString(log.texts());
    GameObject* go = Instantiate(prefab);
    ExpectAuthored(go);
    // The copy is taken from the live instance before the trigger below changes its state and
    // scale.
    ExpectAuthored(Instantiate(go));

    // The authored controller runs: the trigger closes the case and reports the end.
    auto* anim = go->GetComponent<Animator>();
    int ends = 0;
    // Added to the first instance only, after the copy was made, so the count covers one animator.
    anim->AddEventCallback("OnAnimEnd", [&](const AnimationEvent&) { ++ends; });
    anim->SetTrigger("Close");
    engine_.RunFrames(4);  // speed 2: 0.5 s of clip in 0.25 s
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(go->transform()->localScale().y, 0.0f, 1e-4f);
    // The capture began before loading, so a warning from any step, parsing included, fails the
    // test.
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.texts());
}

TEST_F(ContentFieldsTest, BrokenAuthoringIsReported) {
    Write("Bad.json", R"({"name": "Bad", "components": [
        {"type": "ParticleSystem", "_duration": -3, "_bursts": [{"_time": 0, "_count": -1}]},
        {"type": "Animator", "_states": [{"_name": "A"}],
         "_transitions": [{"_from": "A", "_to": "Nowhere"}], "_defaultState": "Missing"}]})");
    Log::Capture log;
    GameObject* go = Instantiate(Resources::Load<Prefab>("Bad"));
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(log.ContainsPart("duration -3 is too short"));
    EXPECT_TRUE(log.ContainsPart("burst at 0 has count -1"));
    EXPECT_TRUE(log.ContainsPart("'A' -> 'Nowhere' names an unknown state"));
    EXPECT_TRUE(log.ContainsPart("default state 'Missing' does not exist"));
    // With the named default missing, the animator falls back to A, the one state there is.
    EXPECT_EQ(go->GetComponent<Animator>()->currentStateName(), "A");
    // Runs frames with the negative duration and count authored, so that bad content is also shown
    // to get through updates.
    engine_.RunFrames(3);
}

}  // namespace
