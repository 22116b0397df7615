/*
 * Tests how a doll wears items, how a look is scored and how the doll is photographed. Set-up
 * writes small JSON prefabs, loads them as the game would and keeps the wardrobe's items by name,
 * because a worn item is moved from its page to an anchor on the doll. The cases then equip and
 * unequip by name and read the doll's slots, the item states and the saved picture. Pictures are
 * taken over several frames, so those tests run the engine before looking for the file. The last
 * test swaps the written content for the shipped dolls.
 */
#include "tests/game/dressup/WardrobeFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasGroup.h"
#include "game/story/BookController.h"
#include "game/story/GameController.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace wardrobe_test {
namespace {

using S = Configs::SLOT_ID;

// Away from the origin, so that world and local heights differ: slot 0 has local y 10 and world y
// 25.
constexpr float kDollY = 15.0f;

class DollModelTest : public WardrobeFixture {
protected:
    // A doll at (0, 15) with a red body on the model layer, one anchor per slot (slot i at
    // local y = 10 - i), a default item on LOWER, and a photograph camera framing the body.
    ModelController* MakeDoll() {
        json slots = json::array(), anchors = json::array();
        for (int i = 0; i < ModelController::SLOT_COUNT; ++i) {
            const std::string id = "a" + std::to_string(i);
            // The id ties the slot entry to its anchor: "_slot" refers to "a0", "a1" and so on
            // inside the same prefab. Heights fall by one per slot, from 10 for slot 0 to -3 for
            // slot 13.
            json anchor = {
                {"name", "Slot" + std::to_string(i)}, {"id", id}, {"transform", {{"position", {0, 10 - i, 0}}}}};
            json slot = {{"_slot", {{"ref", id}}}, {"_baseIndex", i * 10}};
            // LOWER alone gets a default child, which lets a test see it hide under a worn item
            // and come back.
            if (i == static_cast<int>(S::LOWER)) {
                anchor["children"] = json::array({json{{"name", "Underwear"}, {"id", "under"}}});
                slot["_defaultItem"] = {{"ref", "under"}};
            }
            anchors.push_back(anchor);
            slots.push_back(slot);
        }
        // Sees nothing but the model layer, over a transparent background, so an opaque pixel can
        // come only from the doll. The tiny view size makes the body fill the frame. It goes in
        // with the anchors as one more child of the doll.
        anchors.push_back({{"name", "PhotoCam"},
                           {"transform", {{"position", {0, 0, -10}}}},
                           {"components", json::array({json{{"type", "Camera"},
                                                            {"id", "cam"},
                                                            {"enabled", false},
                                                            {"_orthographic", true},
                                                            {"_orthographicSize", 0.02},
                                                            {"_backgroundColor", "#00000000"},
                                                            {"_cullingMask", 1 << Configs::LAYER_MODEL}}})}});
        // The counter gives every doll an asset path of its own.
        const std::string path = "Dolls/D" + std::to_string(made_++);
        Write(path,
              {{"name", "Doll"},
               {"layer", Configs::LAYER_MODEL},
               {"transform", {{"position", {0, kDollY, 0}}}},
               {"components", json::array({json{{"type", "SpriteRenderer"}, {"id", "body"}, {"_sprite", "Art/Red"}},
                                           json{{"type", "ModelController"},
                                                {"_slotsData", slots},
                                                {"_model", {{"ref", "body"}}},
                                                {"_cam", {{"ref", "cam"}}}}})},
               {"children", anchors}});
        eng::GameObject* go = eng::Instantiate(eng::Resources::Load<eng::Prefab>(path));
        // One frame passes before the component is handed out, so tests get a doll that has been
        // through its first update.
        engine_.Frame();
        return go ? go->GetComponent<ModelController>() : nullptr;
    }

    // The next button starts inactive, so a shown button in a test is the doll's doing.
    BookController* MakeBook() {
        Write("Book",
              {{"name", "Book"},
               {"components", json::array({json{{"type", "BookController"}, {"_btnNext", {{"ref", "next"}}}}})},
               {"children", json::array({json{{"name", "BtnNext"},
                                              {"id", "next"},
                                              {"active", false},
                                              {"components", json::array({json{{"type", "CanvasGroup"}}})}}})}});
        eng::GameObject* go = eng::Instantiate(eng::Resources::Load<eng::Prefab>("Book"));
        return go ? go->GetComponent<BookController>() : nullptr;
    }

    // The wardrobe every case uses.
    ItemSets* MakeWardrobe() {
        // The optional third part lists further slots an item can't share: Dress goes on UPPER and
        // clashes with LOWER, so it pushes out a skirt as well as another top.
        return MakeSet("Casual 2", {{"Top", "UPPER"},
                                    {"Top2", "UPPER"},
                                    {"Skirt", "LOWER"},
                                    {"Dress", "UPPER", {"LOWER"}},
                                    {"FullTop", "UPPER", {"PROP_LEFT"}},
                                    {"Jacket", "JACKET"},
                                    {"Coat", "JACKET", {"PROP_RIGHT"}},
                                    {"Shoes", "SHOE"},
                                    {"Hat", "HEAD"},
                                    {"Eyes", "EYES"}});
    }

    // The map is filled while all items are still on their page, since equipping moves them off
    // it.
    void SetUp() override {
        ASSERT_NE(MakeFactory(), nullptr);
        doll_ = MakeDoll();
        set_ = MakeWardrobe();
        ASSERT_NE(doll_, nullptr);
        ASSERT_NE(set_, nullptr);
        for (ItemWearable* item : set_->GetAllItem()) items_[item->gameObject()->name()] = item;
    }

    // Worn items leave the page, so look them up by the names they had there.
    ItemWearable* I(const std::string& name) {
        // Looked up with contains first, because operator[] would add an empty entry for an
        // unknown name. The failure is recorded and null returned, so the test goes on to the call
        // that uses it.
        ItemWearable* item = items_.contains(name) ? items_[name].get() : nullptr;
        if (!item) ADD_FAILURE() << "no item " << name;
        return item;
    }

    // These references turn empty when the object is destroyed, instead of dangling.
    std::map<std::string, eng::Ref<ItemWearable>> items_;

    // The name of what each slot holds, empty slots left out.
    std::map<S, std::string> Worn() const {
        // Read from the doll's slots rather than from the items' own flags, so it shows what the
        // doll believes it wears.
        std::map<S, std::string> out;
        for (int i = 0; i < ModelController::SLOT_COUNT; ++i) {
            const auto id = static_cast<S>(i);
            if (ItemWearable* item = doll_->GetSlot(id)->Item()) out[id] = item->gameObject()->name();
        }
        return out;
    }

    ModelController* doll_ = nullptr;
    ItemSets* set_ = nullptr;
};

// ---- putting on and taking off ----

TEST_F(DollModelTest, ConflictsAndSharedSlotsPutItemsBack) {
    // In the first row Top and Skirt bring the count to 2; Dress then replaces Top in its slot and
    // clashes with Skirt in LOWER, so two leave, one arrives and the count is 1. The second row is
    // the reverse: Skirt goes to a slot that the worn Dress lists, so Dress leaves and the count
    // stays at 2.
    const struct {
        const char* what;
        std::vector<const char*> equips;
        std::vector<int> totals;  // TotalEquiped after each equip
        std::map<S, std::string> worn;
        std::vector<const char*> backOnPage;
    } cases[] = {
        {"a dress replaces the top and the skirt",
         {"Top", "Skirt", "Dress"},
         {1, 2, 1},
         {{S::UPPER, "Dress"}},
         {"Top", "Skirt"}},
        {"a skirt removes a dress that lists LOWER",
         {"Dress", "Shoes", "Skirt"},
         {1, 2, 2},
         {{S::LOWER, "Skirt"}, {S::SHOE, "Shoes"}},
         {"Dress"}},
        {"a second top replaces the first", {"Top", "Top2"}, {1, 1}, {{S::UPPER, "Top2"}}, {"Top"}},
        {"no conflict keeps both",
         {"Top", "Skirt", "Jacket"},
         {1, 2, 3},
         {{S::UPPER, "Top"}, {S::LOWER, "Skirt"}, {S::JACKET, "Jacket"}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t k = 0; k < c.equips.size(); ++k) {
            doll_->EquipItem(I(c.equips[k]));
            EXPECT_EQ(doll_->TotalEquiped(), c.totals[k]) << "after " << c.equips[k];
        }
        EXPECT_EQ(Worn(), c.worn);
        for (const char* name : c.backOnPage) {
            // Being put back means more than leaving the slot: the flag, the parent and the
            // drawing layer all have to return to the page's state.
            ItemWearable* item = I(name);
            EXPECT_FALSE(item->IsEquiped()) << name;
            EXPECT_EQ(item->transform()->parent(), set_->Content()) << name;
            EXPECT_EQ(item->gameObject()->layer(), Configs::LAYER_2D) << name;
        }
        // The default of LOWER shows exactly while nothing is worn there.
        const bool lowerEmpty = !c.worn.contains(S::LOWER);
        // Skirt hides the default, while Dress lets it show: a clash empties LOWER but doesn't
        // fill it.
        EXPECT_EQ(doll_->GetSlot(S::LOWER)->DefaultItem()->activeSelf(), lowerEmpty);
        // Each anchor holds at most one item.
        for (int i = 0; i < ModelController::SLOT_COUNT; ++i) {
            // Only wearable children are counted, because LOWER's anchor also carries its default
            // item.
            int held = 0;
            eng::Transform* anchor = doll_->GetSlot(static_cast<S>(i))->Slot();
            for (int k = 0; k < anchor->childCount(); ++k)
                if (anchor->GetChild(k)->gameObject()->GetComponent<ItemWearable>()) ++held;
            EXPECT_LE(held, 1) << "slot " << i;
        }
        // The doll and wardrobe are shared by all rows, so each row undresses the doll before the
        // next. Worn returns a copy, which stays unchanged while the slots are emptied.
        for (const auto& [id, name] : Worn()) doll_->UnequipItem(I(name));
        EXPECT_EQ(doll_->TotalEquiped(), 0);
    }
}

TEST_F(DollModelTest, WornItemSitsOnItsSlotWithTheSlotsDrawingOrder) {
    ItemWearable* hat = I("Hat");
    // Asked for before equipping and compared after it, so the place an item is led to is the
    // place where it ends up. For slot 0 that is 15 + 10 = 25.
    const eng::Vector3 target = doll_->GetItemTargetPosition(hat);
    EXPECT_EQ(target, (eng::Vector3{0, kDollY + 10, 0}));
    doll_->EquipItem(hat);
    EXPECT_TRUE(hat->IsEquiped());
    EXPECT_EQ(hat->transform()->position(), target);
    EXPECT_EQ(hat->gameObject()->layer(), Configs::LAYER_MODEL);
    ASSERT_NE(hat->OutLine(), nullptr);
    EXPECT_TRUE(hat->OutLine()->activeSelf());
    EXPECT_EQ(doll_->GetSlotPos(hat), doll_->GetSlot(S::HEAD)->Slot()->position());
}

TEST_F(DollModelTest, AClashingCloneIsRemovedEntirely) {
    doll_->EquipClone(I("Skirt"));
    ItemWearable* skirtClone = doll_->GetSlot(S::LOWER)->Item();
    ASSERT_NE(skirtClone, nullptr);
    EXPECT_TRUE(skirtClone->IsClone);
    // Taken as a tracking reference: the plain pointer couldn't tell afterwards whether the clone
    // still exists.
    eng::Ref<ItemWearable> gone = skirtClone;

    doll_->EquipClone(I("Dress"));
    // The destruction has taken effect by the end of the frame; after that the reference must be
    // empty.
    engine_.Frame();
    EXPECT_FALSE(gone);
    EXPECT_EQ(doll_->GetSlot(S::LOWER)->Item(), nullptr);
    ASSERT_NE(doll_->GetSlot(S::UPPER)->Item(), nullptr);
    EXPECT_TRUE(doll_->GetSlot(S::UPPER)->Item()->IsClone);
    // Clones fill slots but don't count as equipped, so the total stays at 0 with a cloned dress
    // on.
    EXPECT_EQ(doll_->TotalEquiped(), 0);
    // The page items were copied, not moved.
    EXPECT_EQ(I("Skirt")->transform()->parent(), set_->Content());
    EXPECT_EQ(I("Dress")->transform()->parent(), set_->Content());
}

TEST_F(DollModelTest, NextControlFollowsTheWornCount) {
    BookController* book = MakeBook();
    ASSERT_NE(book, nullptr);
    doll_->SetupBook(book);
    const struct {
        bool equip;
        // The worn count runs 1, 2, 1, 0. The control must stay up when the first item is removed,
        // and disappear only with the last.
        const char* item;
        bool shown;
    } steps[] = {{true, "Skirt", true}, {true, "Top", true}, {false, "Skirt", true}, {false, "Top", false}};
    EXPECT_FALSE(book->IsContinueShown());
    for (const auto& s : steps) {
        SCOPED_TRACE(s.item);
        if (s.equip)
            doll_->EquipItem(I(s.item));
        else
            doll_->UnequipItem(I(s.item));
        EXPECT_EQ(book->IsContinueShown(), s.shown);
    }
}

// ---- release test and score ----

TEST_F(DollModelTest, ReleaseRange) {
    // Offsets are measured from the doll's y of 15. In the normal test -13, or world y 2, is still
    // accepted and -14 is not. The inverse test accepts 25.5 above but refuses exactly 25, and it
    // refuses -10, which the normal one accepts.
    const struct {
        float dy;  // release y minus the doll's y
        bool inverse;
        bool accepted;
    } cases[] = {
        {-10, false, true},  {-13, false, true}, {-14, false, false}, {20, false, true},
        {25.5f, true, true}, {25, true, false},  {-10, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(doll_->CheckInEquiqRangeByY({3, kDollY + c.dy, 0}, c.inverse), c.accepted)
            << c.dy << (c.inverse ? " inverse" : "");
}

TEST_F(DollModelTest, LookScores) {
    // A bare doll scores 5 and three plain items make it 8. A dress with jacket and shoes is also
    // three items yet gives 9, so the score isn't just the number of items.
    const struct {
        std::vector<const char*> look;
        int score;
    } cases[] = {
        {{}, 5},
        {{"Top", "Skirt", "Shoes"}, 8},
        {{"Dress", "Jacket", "Shoes"}, 9},
        {{"FullTop", "Coat", "Skirt", "Shoes", "Hat"}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        for (const char* name : c.look) doll_->EquipItem(I(name));
        doll_->EquipMakeup(I("Eyes"), false);  // makeup never counts
        // Makeup is left out of this list as well as out of the score, which is why its size
        // equals that of the look.
        const std::vector<ItemWearable*> items = doll_->GetAllItem();
        EXPECT_EQ(doll_->BaseScore(), c.score);
        EXPECT_EQ(items.size(), c.look.size());
        // The list runs from the highest item to the lowest; equal heights are allowed.
        for (size_t k = 1; k < items.size(); ++k)
            EXPECT_GE(items[k - 1]->transform()->position().y, items[k]->transform()->position().y);
        for (const auto& [id, name] : Worn()) {
            // Eyes were put on through the makeup call and not as an equipped item, so they are
            // passed over and stay on between rows.
            if (id != S::EYES) doll_->UnequipItem(I(name));
        }
    }
}

// ---- photograph ----

TEST_F(DollModelTest, PhotographOfTheFirstStory) {
    eng::Transform* camT = doll_->transform()->Find("PhotoCam");
    ASSERT_NE(camT, nullptr);
    // A small target set by the test fixes the picture's size, which the saved file must repeat.
    auto target = std::make_shared<eng::RenderTexture>(16, 16);
    camT->gameObject()->GetComponent<eng::Camera>()->SetTargetTexture(target);
    UserData::CurrentLevel(1);
    // Starts the count of photographs at 0; a successful one raises it to 1.
    UserData::CaptureDoll(0);

    doll_->GetScreenShot();
    // The photograph isn't finished when the call returns, so frames must run before the file is
    // looked for.
    engine_.RunFrames(4);

    const auto file = root_ / "data/CaptureImage/CameraScreenShot0.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto image = eng::PixelImage::LoadPNG(file);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width(), 16);
    // Red without blue and fully opaque at the centre shows that the body was drawn: an empty
    // picture would have the camera's transparent background there.
    const eng::Color centre = image->Pixel(8, 8);
    EXPECT_NEAR(centre.r, 1.0f, 0.02f);
    EXPECT_NEAR(centre.b, 0.0f, 0.02f);
    EXPECT_NEAR(centre.a, 1.0f, 0.02f);
    EXPECT_EQ(UserData::CaptureDoll(), 1);
    EXPECT_NE(doll_->ScreenShotSprite(), nullptr);
}

TEST_F(DollModelTest, APhotographThatCannotBeWrittenIsNotCounted) {
    eng::Transform* camT = doll_->transform()->Find("PhotoCam");
    ASSERT_NE(camT, nullptr);
    camT->gameObject()->GetComponent<eng::Camera>()->SetTargetTexture(std::make_shared<eng::RenderTexture>(16, 16));
    UserData::CurrentLevel(3);
    UserData::CaptureDoll(2);
    // The data folder is made first, and then an ordinary file takes the name of the picture
    // folder, so that folder can't be created and the write has to fail.
    std::filesystem::create_directories(root_ / "data");
    { std::ofstream(root_ / "data/CaptureImage") << "a file where the folder should be"; }

    eng::Log::Capture log;
    doll_->GetScreenShot();
    engine_.RunFrames(4);
    EXPECT_TRUE(log.ContainsPart("the photograph could not be written"));
    // The count follows pictures actually on disk; raising it here would count one that doesn't
    // exist.
    EXPECT_EQ(UserData::CaptureDoll(), 2);
}

TEST_F(DollModelTest, ThePhotographIsHandedToTheStoryFlow) {
    Write("Mat/Photo", {{"type", "Material"}, {"_shader", "ScreenShot"}});
    // The photo object starts inactive and uses the same material asset as the controller, so what
    // the photograph sets on the material is what the object draws.
    Write("Flow", {{"name", "GameController"},
                   {"components", json::array({json{{"type", "GameController"},
                                                    {"_modelScreenShot",
                                                     {{"PhotoObject", {{"ref", "photo"}}},
                                                      {"PhotoSprite", {{"ref", "photo"}}},
                                                      {"PhotoMaterial", "Mat/Photo"}}}}})},
                   {"children", json::array({json{{"name", "Photo"},
                                                  {"id", "photo"},
                                                  {"active", false},
                                                  {"components", json::array({json{{"type", "SpriteRenderer"},
                                                                                   {"_material", "Mat/Photo"}}})}}})}});
    eng::GameObject* flow = eng::Instantiate(eng::Resources::Load<eng::Prefab>("Flow"));
    ASSERT_NE(flow, nullptr);
    // Loading the same path gives the material the controller works on, which is how the test can
    // see the texture arrive there.
    const auto material = eng::Resources::Load<eng::Material>("Mat/Photo");
    eng::GameObject* photo = flow->transform()->Find("Photo")->gameObject();
    eng::Camera* cam = doll_->transform()->Find("PhotoCam")->gameObject()->GetComponent<eng::Camera>();
    auto target = std::make_shared<eng::RenderTexture>(16, 16);
    cam->SetTargetTexture(target);

    doll_->GetScreenShot();
    engine_.RunFrames(4);
    // The render target itself is handed over, not a copy, so the comparison is by identity.
    EXPECT_EQ(material->GetTexture("_ScreenShot"), target);
    EXPECT_TRUE(photo->activeSelf());
    EXPECT_EQ(photo->transform()->position(), eng::Vector3(0, -11, 0)) << "beside the medium rectangle";
    EXPECT_FALSE(doll_->gameObject()->activeSelf()) << "the photograph stands in for the doll";
    // The doll found this controller without being given it, so it is shared state; it is reset
    // before another test takes a photograph.
    GameController::Reset();
}

// ---- bad input ----

TEST_F(DollModelTest, SlotsOutsideTheDollAreRefused) {
    eng::Log::Capture log;
    // Valid slots run from 0 to 13. One past the end and one before the start both give null, and
    // the refusal is written to the log.
    EXPECT_EQ(doll_->GetSlot(static_cast<S>(14)), nullptr);
    EXPECT_EQ(doll_->GetSlot(static_cast<S>(-1)), nullptr);
    EXPECT_TRUE(log.ContainsPart("TW Error: slot 14 is outside the doll's 14 slots"));
    // Equipping nothing is reported and leaves the doll as it was, with a count of 0.
    doll_->EquipItem(nullptr);
    doll_->EquipClone(nullptr);
    EXPECT_EQ(doll_->TotalEquiped(), 0);
    EXPECT_TRUE(log.ContainsPart("TW Error: ModelController.EquipItem without an item"));
}

}  // namespace
}  // namespace wardrobe_test

namespace wardrobe_test {
namespace {

// The shipped dolls: every slot has an anchor, and the photograph of a bare doll shows it.
TEST_F(DollModelTest, AuthoredDollsHaveEverySlot) {
    // Drops the assets loaded from the test's own folder before the content root changes, so that
    // the prefabs below come from the shipped content.
    eng::Resources::Clear();
    eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
    for (int d = 1; d <= 4; ++d) {
        SCOPED_TRACE(d);
        eng::GameObject* go =
            eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/dolls/Doll" + std::to_string(d)));
        ASSERT_NE(go, nullptr);
        ModelController* doll = go->GetComponent<ModelController>();
        ASSERT_NE(doll, nullptr);
        ASSERT_NE(doll->Model(), nullptr);
        for (int i = 0; i < ModelController::SLOT_COUNT; ++i)
            EXPECT_NE(doll->GetSlot(static_cast<S>(i))->Slot(), nullptr) << "slot " << i;
        EXPECT_NE(doll->GetSlot(S::HAIR)->DefaultItem(), nullptr);
        // Doll d is photographed at level d and its picture is expected under number d - 1: the
        // first gives CameraScreenShot0.png, the fourth CameraScreenShot3.png.
        UserData::CurrentLevel(d);
        doll->GetScreenShot();
        engine_.RunFrames(4);
        const auto image =
            eng::PixelImage::LoadPNG(root_ / ("data/CaptureImage/CameraScreenShot" + std::to_string(d - 1) + ".png"));
        ASSERT_TRUE(image.has_value());
        // The centre is worked out from the image, since this test sets no target of its own and
        // so doesn't fix the size.
        EXPECT_GT(image->Pixel(image->width() / 2, image->height() / 2).a, 0.9f);  // the body at the centre
        // Each doll is removed before the next one is loaded, so that it can't stand in the next
        // picture.
        eng::Destroy(go);
    }
}

}  // namespace
}  // namespace wardrobe_test
