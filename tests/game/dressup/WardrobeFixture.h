/*
 * Builds a small wardrobe world for tests: an engine on a fixed clock, a temporary folder filled
 * with generated art, prefabs and scenes, and helpers that turn short item descriptions into live
 * pages. The constructor registers the types and points the engine's static services at the folder
 * before it writes the content. A test then makes the effects factory, makes one or more pages,
 * fetches items by name and moves time on with Run. The destructor clears the static state that
 * would otherwise outlast the test.
 */
#pragma once

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/ContentSceneLoader.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/GraphicsDevice.h"
#include "game/core/UserData.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/dressup/RegisterDressupTypes.h"
#include "game/dressup/RegisterEffectsTypes.h"
#include "sdk/Mediation/MediationManager.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace wardrobe_test {

using nlohmann::json;

// A sixteenth of a second is exact in binary, so adding up frames brings no rounding drift: 8
// frames are exactly 0.5 seconds.
constexpr double kStep = 0.0625;

// One wearable item of a test page.
struct ItemSpec {
    // Tests fill these fields by position, as in {"Tee", "UPPER", {}, 0, false, 3, -2}, so their
    // order matters and a new field belongs at the end. The slot and conflict names are plain
    // pointers, which must outlive the spec; string literals do.
    std::string name;
    const char* slot;
    std::vector<const char*> conflicts = {};
    int price = 0;
    bool ads = false;
    float x = 0;
    float y = 0;
};

// An engine on a fixed clock with a headless device, a content folder of its own (small art,
// an effects factory, a battle scene), a preference store and a data folder.
class WardrobeFixture : public ::testing::Test {
protected:
    // The order counts. Types are registered before a prefab can name them, and the content root
    // is set before WriteContent, because LoadBuildList takes no path of its own. The fixed random
    // seed makes random draws repeat from run to run.
    WardrobeFixture() : engine_(std::make_unique<eng::FixedStepClock>(kStep)) {
        std::filesystem::create_directories(root_ / "data");
        EXPECT_TRUE(engine_.Service<eng::GraphicsDevice>().InitHeadless(540, 960));
        RegisterAllTypes();
        RegisterEffectsTypes();
        RegisterDressupTypes();
        eng::Resources::SetContentRoot(root_.path());
        eng::DataFolder::Init(root_ / "data");
        store_ = std::make_unique<eng::PreferenceStore>(root_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        eng::Random::InitState(3);
        WriteContent();
    }
    // Tests point the static popup hook at lambdas that refer to their own local variables, so it
    // must be emptied before another test could call it. The members are still alive while this
    // body runs.
    ~WardrobeFixture() override {
        ItemWearable::ShowUnlockView = {};
        ObjectsManager::Reset();
        testsupport::ReleaseContentFolder();
    }

    void Write(const std::string& path, const json& content) {
        testsupport::WriteJsonAsset(root_.path(), path, content);
    }

    static json Sprite(const std::string& name, const char* art = "Art/Red") {
        return {{"name", name}, {"components", json::array({json{{"type", "SpriteRenderer"}, {"_sprite", art}}})}};
    }

    // Kept apart from the constructor because the ASSERT macros return from the function they
    // stand in, which must be void. A failure here ends only this function; the constructor and
    // the test still go on.
    void WriteContent() {
        const auto svg = [](const char* fill) {
            return std::string(
                       R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill=")") +
                   fill + R"("/></svg>)";
        };
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(root_ / "Art/Red.svg", svg("#FF0000")));
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(root_ / "Art/Blue.svg", svg("#0000FF")));
        Write("T/Outline", Sprite("Outline"));
        Write("T/Silhouette", Sprite("Silhouette"));
        Write("T/IconAds", Sprite("IconAds"));
        // The "ref" value names the "id" of another entry in the same prefab, here the Text
        // component on the child. json::array is spelled out because a braced list of pairs that
        // each start with a string would become an object instead.
        Write("T/PriceTag",
              {{"name", "PriceTag"},
               {"components",
                json::array({json{{"type", "Canvas"}}, json{{"type", "PriceTag"}, {"_text", {{"ref", "label"}}}}})},
               {"children",
                json::array({json{{"name", "Label"},
                                  {"components", json::array({json{{"type", "Text"}, {"id", "label"}}})}}})}});
        // A half-second effect that starts by itself and is set to destroy itself when it stops.
        Write("T/Fx", {{"name", "Fx"},
                       {"components", json::array({json{{"type", "ParticleSystem"},
                                                        {"_duration", 0.5},
                                                        {"_playOnAwake", true},
                                                        {"_stopAction", "Destroy"}}})}});
        Write("scenes/Main", {{"objects", json::array()}});
        Write("scenes/Battle", {{"objects", json::array()}});
        // Indexes 0 and 1 share one scene file, so build index 1 can be loaded without content of
        // its own. Tests pick scenes by these indexes and count on there being three.
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(
            root_ / "scenes/build.json",
            R"([{"index": 0, "name": "Load", "path": "scenes/Main"}, {"index": 1, "name": "Main", "path": "scenes/Main"},
                {"index": 2, "name": "Battle", "path": "scenes/Battle"}])"));
        ASSERT_TRUE(eng::ContentSceneLoader::LoadBuildList());
        sceneLoader_ = std::make_unique<eng::ContentSceneLoader>();
        engine_.scenes().SetLoader(sceneLoader_.get());
    }

    // The effects factory; `withSilhouette` false leaves its silhouette template out.
    ObjectsManager* MakeFactory(bool withSilhouette = true) {
        // Five of the effect slots share the single T/Fx prefab; the tests need them filled, not
        // different.
        json f = {{"type", "ObjectsManager"},   {"_outline", "T/Outline"},        {"_iconAds", "T/IconAds"},
                  {"_priceTag", "T/PriceTag"},  {"_dollEquip", "T/Fx"},           {"_paperFirework", "T/Fx"},
                  {"_dollSparkingBox", "T/Fx"}, {"_dollSparkingBoxSmall", "T/Fx"}};
        if (withSilhouette) f["_silhouette"] = "T/Silhouette";
        // The running number gives each prefab a path of its own, so a second call does not write
        // over or load an earlier one. MakeSet draws from the same counter: a factory and then a
        // page give Factory0 and Sets/S1.
        const std::string path = "Factory" + std::to_string(made_++);
        Write(path, {{"name", "ObjectsManager"}, {"components", json::array({f})}});
        eng::GameObject* go = eng::Instantiate(eng::Resources::Load<eng::Prefab>(path));
        return go ? go->GetComponent<ObjectsManager>() : nullptr;
    }

    // A page named `setName` holding `items`, with its page camera; Start has run.
    ItemSets* MakeSet(const std::string& setName, const std::vector<ItemSpec>& items) {
        json children = json::array();
        for (const ItemSpec& i : items) {
            json conflicts = json::array();
            for (const char* c : i.conflicts) conflicts.push_back(c);
            // Layer 8 matches the page camera's culling mask below, 1 << 8, so the camera draws
            // the items; change one and the other must follow. Each item points back to its page
            // through the id "set".
            children.push_back({{"name", i.name},
                                {"layer", 8},
                                {"transform", {{"position", {i.x, i.y, 0}}}},
                                {"components", json::array({json{{"type", "SpriteRenderer"}, {"_sprite", "Art/Blue"}},
                                                            json{{"type", "BoxCollider"}, {"_size", {2, 2, 1}}},
                                                            json{{"type", "ItemWearable"},
                                                                 {"_itemSet", {{"ref", "set"}}},
                                                                 {"_slotID", i.slot},
                                                                 {"_slotConflict", conflicts},
                                                                 {"_costInCoin", i.price},
                                                                 {"_isRequireAds", i.ads}}})}});
        }
        const std::string path = "Sets/S" + std::to_string(made_++);
        // The camera starts disabled, so it does not draw to the screen on each frame. Its half
        // height of 10 shows y from -10 to 10, which the item positions should stay within.
        Write(path,
              {{"name", setName},
               {"components", json::array({json{{"type", "ItemSets"},
                                                {"id", "set"},
                                                {"_catalogName", setName},
                                                {"_content", {{"ref", "content"}}},
                                                {"_camera", {{"ref", "cam"}}}}})},
               {"children", json::array({json{{"name", "PageCam"},
                                              {"transform", {{"position", {0, 0, -10}}}},
                                              {"components", json::array({json{{"type", "Camera"},
                                                                               {"id", "cam"},
                                                                               {"enabled", false},
                                                                               {"_orthographic", true},
                                                                               {"_orthographicSize", 10},
                                                                               {"_cullingMask", 1 << 8}}})}},
                                         json{{"name", "Content"}, {"id", "content"}, {"children", children}}})}});
        eng::GameObject* go = eng::Instantiate(eng::Resources::Load<eng::Prefab>(path));
        // Replaces the name given to the instance, since copies get a "(Clone)" suffix, as the
        // badge names in the tests show.
        if (go) go->SetName(setName);  // as authored in a scene
        engine_.Frame();
        return go ? go->GetComponent<ItemSets>() : nullptr;
    }

    // The page must not be null. Returns the first item with that name; when there is none it
    // records a failure but does not stop the test, so callers check for null before using the
    // result.
    static ItemWearable* Item(ItemSets* set, const std::string& name) {
        for (ItemWearable* i : set->GetAllItem())
            if (i->gameObject()->name() == name) return i;
        ADD_FAILURE() << "no item " << name;
        return nullptr;
    }

    // Rounds to the nearest whole frame: 0.25 seconds gives 4 frames, and 0.1 gives 1.6, which
    // becomes 2.
    void Run(double seconds) { engine_.RunFrames(static_cast<int>(seconds / kStep + 0.5)); }

    // Members are destroyed in reverse order, so the folder goes last, after the store whose file
    // lies inside it. The engine services receive the loader and the store as raw pointers, so
    // this class must keep both for as long as a test runs.
    wt_test::TempFolder root_{"wardrobe"};
    eng::Engine engine_;
    std::unique_ptr<eng::ContentSceneLoader> sceneLoader_;
    std::unique_ptr<eng::PreferenceStore> store_;
    int made_ = 0;
};

}  // namespace wardrobe_test
