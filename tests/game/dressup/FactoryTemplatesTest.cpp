/*
 * Loads the shipped effects prefabs on a headless engine with a fixed clock and checks what the
 * effects factory makes from them: item inspectors, text bubbles and hand skins. The fixtures
 * register the component types and set the content root before they instantiate anything, because
 * prefab JSON names its components by type and its assets by path. Objects that remove themselves
 * are watched through an eng::Ref, which is read again after the frames in which they should
 * vanish. The second fixture points the content root at a temporary folder, so that a
 * BookController plays reaction lines whose text the test knows. The fixture destructors clear
 * static state, such as the factory, so that one test does not leak into the next.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Animator.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/ItemInspector.h"
#include "game/core/UserData.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/dressup/RegisterEffectsTypes.h"
#include "game/story/BookController.h"
#include "game/story/ChatBox.h"
#include "sdk/TW_Data.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace {

using nlohmann::json;
using TallowindSDK::TW_Data;

// A sixteenth of a second is exact in binary, so the durations used below are whole frames: 0.5 is
// 8 frames, 0.1875 is 3 and 2.25 is 36.
constexpr double kStep = 0.0625;

// A picture of w x h pixels: w x h interface units at its native size.
std::shared_ptr<eng::Sprite> Picture(int w, int h) {
    return eng::Sprite::FromTexture(eng::Texture::FromPixels(eng::PixelImage(w, h, eng::Color(1, 0, 0, 1))));
}

// Any level other than Info counts, so a warning fails a test as an error does. Info lines are
// searched for "TW Error" as well, since a message logged at that level would otherwise pass
// unnoticed.
bool HasErrorLine(const eng::Log::Capture& capture) {
    for (const auto& line : capture.lines())
        if (line.level != eng::LogLevel::Info || line.text.find("TW Error") != std::string::npos) return true;
    return false;
}

// The effects factory as the game ships it, on a fixed clock.
class FactoryTemplatesTest : public ::testing::Test {
protected:
    // Fatal assertions cannot be used in a constructor, so failures here are only recorded or left
    // as a null factory_, and SetUp stops the test before its body can use that pointer.
    FactoryTemplatesTest() : engine_(std::make_unique<eng::FixedStepClock>(kStep)) {
        EXPECT_TRUE(engine_.Service<eng::GraphicsDevice>().InitHeadless(540, 960));
        RegisterAllTypes();
        RegisterEffectsTypes();
        store_ = std::make_unique<eng::PreferenceStore>(root_ / "prefs.db");
        // Prefs gets a plain pointer, while store_ keeps the ownership. The database file lies in
        // root_, which is declared first and therefore outlives the store when the members are
        // destroyed in reverse order.
        eng::Prefs::SetStore(store_.get());
        eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
        // The configuration starts with is_new_battle as a true boolean; the inspector test then
        // stores its own value under the same key to choose a layout.
        TW_Data::SetRemoteConfig(std::make_shared<TallowindSDK::TW_RemoteConfig>(
            std::vector<TallowindSDK::RemoteConfigData>{{"is_new_battle", TallowindSDK::DATA_TYPE::BOOLEAN, "true"}}));
        eng::GameObject* go = eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/effects/ObjectsManager"));
        factory_ = go ? go->GetComponent<ObjectsManager>() : nullptr;
    }
    ~FactoryTemplatesTest() override {
        // These resets run in the destructor body, while engine_, store_ and root_ still exist;
        // the members are destroyed only afterwards.
        ObjectsManager::Reset();
        TW_Data::ResetRemoteConfig();
        testsupport::ReleaseContentFolder();
    }
    void SetUp() override { ASSERT_NE(factory_, nullptr); }

    // Rounds to the nearest frame instead of cutting off, so a quotient a hair below a whole
    // number does not lose a frame.
    void Run(double seconds) { engine_.RunFrames(static_cast<int>(std::lround(seconds / kStep))); }

    wt_test::TempFolder root_{"templates"};
    eng::Engine engine_;
    std::unique_ptr<eng::PreferenceStore> store_;
    ObjectsManager* factory_ = nullptr;
};

// Goes through four indices in each of two layouts and follows every inspector from creation to
// removal, reading its scale at fixed moments: 0.5 s grown, 1 s held, 1.125 s shrinking, 1.3125 s
// gone.
TEST_F(FactoryTemplatesTest, EveryInspectorOfBothLayoutsFitsItsPictureAndGoesAway) {
    const struct {
        int w, h;
        float scale;
    } pictures[] = {{160, 40, 0.5f}, {50, 50, 1.0f}, {400, 200, 0.2f}, {60, 40, 1.0f}, {40, 240, 1.0f / 3.0f}};
    int made = 0;
    for (bool isNew : {false, true}) {
        // The flag has to be stored before CreateItemInspection, as the object name checked below
        // shows which layout was chosen.
        TW_Data::StoreBoolData("is_new_battle", isNew);
        for (int index = 0; index < 4; ++index) {
            // The counter runs on across both layouts, so eight inspectors share five pictures:
            // classic 0 to 3 take the first four, new 0 takes the tall one, and new 1 to 3 start
            // again from the first.
            const auto& p = pictures[made++ % std::size(pictures)];
            SCOPED_TRACE((isNew ? "new " : "classic ") + std::to_string(index));
            eng::Log::Capture capture;
            ItemInspector* callout = factory_->CreateItemInspection(index);
            ASSERT_NE(callout, nullptr);
            EXPECT_EQ(callout->gameObject()->name(),
                      std::string("ItemInspector") + (isNew ? "New" : "Classic") + std::to_string(index) + "(Clone)");
            // The inspector destroys itself, so callout is a valid pointer only while ref is true.
            // After the last Run only ref is looked at.
            eng::Ref<ItemInspector> ref(callout);
            callout->transform()->SetPosition({3, -4, 0});
            callout->SetupInspection(Picture(p.w, p.h));
            eng::Image* preview = callout->PreviewImg();
            ASSERT_NE(preview, nullptr);
            EXPECT_NEAR(preview->transform()->localScale().x, p.scale, 1e-5f) << p.w << " x " << p.h;
            // Setup leaves the inspector at zero size; the growth happens in the frames that
            // follow, not in the call.
            EXPECT_EQ(callout->transform()->localScale(), eng::Vector3(0, 0, 0));
            Run(0.5);
            EXPECT_NEAR(callout->transform()->localScale().x, ItemInspector::ORG_SIZE.x, 1e-6f) << "grown";
            Run(0.5);
            EXPECT_NEAR(callout->transform()->localScale().x, ItemInspector::ORG_SIZE.x, 1e-6f) << "held";
            Run(0.125);
            // A fatal check, because the next line reads through callout and must not do so if the
            // inspector has gone early.
            ASSERT_TRUE(ref);
            EXPECT_LT(callout->transform()->localScale().x, ItemInspector::ORG_SIZE.x) << "shrinking";
            Run(0.1875);
            EXPECT_FALSE(ref) << "gone once shrunk";
            EXPECT_FALSE(HasErrorLine(capture)) << ::testing::PrintToString(capture.texts());
        }
    }
    EXPECT_EQ(ItemInspector::PreviewScale(0, 0), 1.0f) << "an empty picture is left alone";
}

// Deactivates the inspector a quarter of a second into its animation, while it would normally be
// gone after about 1.3 s. The 2 s that follow are therefore long enough to show that neither the
// scaling nor the removal went on.
TEST_F(FactoryTemplatesTest, AnInactiveInspectorStopsItsAnimation) {
    ItemInspector* callout = factory_->CreateItemInspection(2);
    ASSERT_NE(callout, nullptr);
    eng::Ref<ItemInspector> ref(callout);
    callout->SetupInspection(Picture(100, 100));
    Run(0.25);
    callout->gameObject()->SetActive(false);
    // Read after SetActive, so the exact comparison at the end covers just the inactive time.
    const float frozen = callout->transform()->localScale().x;
    Run(2);
    ASSERT_TRUE(ref) << "its removal was part of the stopped animation";
    EXPECT_EQ(callout->transform()->localScale().x, frozen);
}

TEST_F(FactoryTemplatesTest, TheCodeMadeBubbleShowsItsTextAndRemovesItself) {
    eng::Log::Capture capture;
    ChatBox* bubble = factory_->ShowCustomChatbox({5, 10, 0});
    ASSERT_NE(bubble, nullptr);
    eng::Ref<ChatBox> ref(bubble);
    ASSERT_NE(bubble->DialogText(), nullptr);
    EXPECT_EQ(bubble->transform()->parent(), factory_->transform());
    bubble->FlipTail();
    // At scale 4 the tail's centre is (3.8, -4.4) from the bubble at (5, 10), which is (8.8, 5.6).
    // Taking off half its scaled size, (1.6, 1.4), gives the (7.2, 4.2) expected of StartPos
    // below.
    bubble->transform()->SetLocalScale({4, 4, 4});
    bubble->SetCustomData("You look lovely!", nullptr);
    EXPECT_EQ(bubble->DialogText()->text(), "You look lovely!");
    EXPECT_NEAR(glm::distance(bubble->EndPos(), eng::Vector3(5, 10, 0) - factory_->transform()->position()), 0.0f,
                1e-4f);
    // The tail (0.8 x 0.7 at (0.95, -1.1)) times 4, flipped: its lower left corner.
    EXPECT_NEAR(glm::distance(bubble->StartPos(), eng::Vector3(7.2f, 4.2f, 0)), 0.0f, 1e-3f);
    Run(1);
    EXPECT_NEAR(bubble->transform()->localScale().x, 4.0f, 1e-4f);
    // This brings the total to 3.25 s, by which time the bubble has to have removed itself; bubble
    // must not be dereferenced from here on.
    Run(2.25);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(HasErrorLine(capture)) << ::testing::PrintToString(capture.texts());
}

// Both poses are first shown to use the very material that the test loads, so a texture set on
// that material reaches the open and the closed hand together.
TEST_F(FactoryTemplatesTest, HandSkinsChangeBothHandsWithoutComplaint) {
    eng::GameObject* hand = eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/hand/Hand"));
    ASSERT_NE(hand, nullptr);
    const auto handMaterial = eng::Resources::Load<eng::Material>("prefabs/hand/HandMaterial");
    const auto tutMaterial = eng::Resources::Load<eng::Material>("prefabs/hand/TutHandMaterial");
    ASSERT_TRUE(handMaterial && tutMaterial);
    eng::Transform* open = hand->transform()->Find("Skin/Open");
    eng::Transform* closed = hand->transform()->Find("Skin/Closed");
    ASSERT_TRUE(open && closed);
    for (eng::Transform* pose : {open, closed})
        EXPECT_EQ(pose->gameObject()->GetComponent<eng::SpriteRenderer>()->material(), handMaterial)
            << pose->gameObject()->name();

    // A fixed seed makes the 24 draws repeatable. With even but unseeded draws, one of the four
    // skins would be missing about once in 250 runs.
    eng::Random::InitState(11);
    eng::Log::Capture capture;
    std::set<const eng::Texture*> worn;
    for (int i = 0; i < 24; ++i) {
        factory_->RandomizeHandTexture();
        const auto skin = handMaterial->mainTexture();
        ASSERT_NE(skin, nullptr);
        // Both materials must carry the same texture after each draw, or the two hands that use
        // them would show different skins.
        ASSERT_EQ(skin, tutMaterial->mainTexture());
        // Textures are told apart by address, so the set's size is the number of different skins
        // seen.
        worn.insert(skin.get());
    }
    EXPECT_EQ(worn.size(), 4u) << "every skin comes up";
    EXPECT_FALSE(HasErrorLine(capture)) << ::testing::PrintToString(capture.texts());

    // Fingers closed while picking, open on release.
    auto* animator = hand->GetComponent<eng::Animator>();
    ASSERT_NE(animator, nullptr);
    const struct {
        const char* state;
        bool openShown;
    } poses[] = {{HandController::STATE_PICK, false}, {HandController::STATE_RELEASE, true}};
    for (const auto& p : poses) {
        animator->Play(p.state);
        // The pose is switched by the animator as frames pass, not by Play itself, so four frames
        // run before the flags are read.
        Run(0.25);
        EXPECT_EQ(open->gameObject()->activeSelf(), p.openShown) << p.state;
        EXPECT_EQ(closed->gameObject()->activeSelf(), !p.openShown) << p.state;
    }
}

// The book's reaction bubble, with the shipped bubble template and reaction lines of this test.
class ReactionBubbleTest : public ::testing::Test {
protected:
    // The content root is a single folder, so the shipped bubble prefab and its two pictures are
    // copied beside the JSON written here. The shipped content itself is only read.
    ReactionBubbleTest() : engine_(std::make_unique<eng::FixedStepClock>(kStep)) {
        EXPECT_TRUE(engine_.Service<eng::GraphicsDevice>().InitHeadless(540, 960));
        RegisterAllTypes();
        RegisterEffectsTypes();
        const std::filesystem::path content(WT_TEST_CONTENT_DIR);
        for (const char* file :
             {"prefabs/effects/ChatBox.json", "art/effects/ChatBubble.svg", "art/effects/ChatTail.svg"}) {
            // copy_file does not create folders, so the parent has to exist first; asking again
            // for art/effects on the third file does no harm.
            std::filesystem::create_directories((root_ / file).parent_path());
            std::filesystem::copy_file(content / file, root_ / file);
        }
        eng::Resources::SetContentRoot(root_.path());
        store_ = std::make_unique<eng::PreferenceStore>(root_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        for (int i = 0; i < 2; ++i) {
            json infos = json::array();
            for (const char* lang : {"en", "vi", "ru", "es"})
                infos.push_back({{"TextData", std::string(lang) + " line " + std::to_string(i)}});
            Write("Lines/Emote" + std::to_string(i), {{"type", "LocalizeSO"}, {"_listLocalizeInfo", infos}});
        }
        Write("Factory", {{"name", "ObjectsManager"},
                          {"components",
                           json::array({json{{"type", "ObjectsManager"}, {"_chatbox", "prefabs/effects/ChatBox"}}})}});
        Write("Book",
              {{"name", "Book"},
               {"transform", {{"position", {-20, -11.5, 0}}}},
               {"components",
                json::array({json{{"type", "BookController"}, {"_emoteData", {"Lines/Emote0", "Lines/Emote1"}}}})}});
        // The result is dropped because the book is given no reference to the factory; only the
        // book is kept for the tests.
        eng::Instantiate(eng::Resources::Load<eng::Prefab>("Factory"));
        eng::GameObject* go = eng::Instantiate(eng::Resources::Load<eng::Prefab>("Book"));
        book_ = go ? go->GetComponent<BookController>() : nullptr;
    }
    ~ReactionBubbleTest() override {
        ObjectsManager::Reset();
        testsupport::ReleaseContentFolder();
    }
    void Write(const std::string& path, const json& content) {
        testsupport::WriteJsonAsset(root_.path(), path, content);
    }
    void Run(double seconds) { engine_.RunFrames(static_cast<int>(std::lround(seconds / kStep))); }

    wt_test::TempFolder root_{"reaction"};
    eng::Engine engine_;
    std::unique_ptr<eng::PreferenceStore> store_;
    BookController* book_ = nullptr;
};

// Each turn sets a language, requests a bubble and waits until it has gone. The emotes alternate
// 0, 1, 0, 1 whatever the language, and index 7 falls back to English.
TEST_F(ReactionBubbleTest, OneBubbleAtATimeWithTheNextLineInTheCurrentLanguage) {
    ASSERT_NE(book_, nullptr);
    const struct {
        int language;
        const char* text;
    } turns[] = {{0, "en line 0"}, {1, "vi line 1"}, {3, "es line 0"}, {7, "en line 1"}};  // 7: no such language
    for (const auto& t : turns) {
        SCOPED_TRACE(t.text);
        UserData::LanguageId(t.language);
        ASSERT_TRUE(book_->IsEnableChatBox());
        book_->ShowChatBox();
        ChatBox* bubble = book_->CurrentChatBox();
        ASSERT_NE(bubble, nullptr);
        EXPECT_FALSE(book_->IsEnableChatBox());
        EXPECT_EQ(bubble->transform()->parent(), book_->transform());
        // Beside where the dressing doll's head is (this book has no doll), at its legible size.
        const eng::Vector3 rest = book_->transform()->TransformPoint(bubble->EndPos());
        EXPECT_NEAR(rest.x, BookController::CHAT_BOX_FROM_DOLL.x * Configs::MODEL_SCALE, 1e-3f);
        EXPECT_NEAR(rest.y, 15.0f + BookController::CHAT_BOX_FROM_DOLL.y * Configs::MODEL_SCALE, 1e-3f);
        const float scale = BookController::CHAT_BOX_WORLD_SCALE;
        EXPECT_EQ(bubble->Scale(), eng::Vector3(scale, scale, scale));
        EXPECT_EQ(bubble->DialogText()->text(), t.text);
        book_->ShowChatBox();
        EXPECT_EQ(book_->CurrentChatBox(), bubble) << "a second request while one is up does nothing";
        Run(1);
        EXPECT_NEAR(bubble->transform()->localScale().x, scale, 1e-4f) << "shown";
        // With the second above this makes 3.125 s, or 50 frames. The next turn depends on it, as
        // a request made while a bubble is still up would be ignored.
        Run(2.125);
        EXPECT_TRUE(book_->IsEnableChatBox()) << "the bubble has played and removed itself";
    }
}

}  // namespace
