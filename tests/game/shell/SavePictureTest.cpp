/*
 * Checks that a doll's photograph is framed as a diary page and saved as a PNG, first through
 * LookPicture alone and then through the buttons of the played game. The first test draws its own
 * photograph and samples pixels of the result, so it needs no booted game. The second plays a
 * story until the game takes a real photograph, then saves it from the story-complete card and
 * from the gallery. Both saves go to one temporary folder, so each file count and numbered name
 * depends on the saves before it.
 */
#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileUtil.h"
#include "engine/render/PixelImage.h"
#include "game/core/UserData.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/ModelController.h"
#include "game/shell/GalleryView.h"
#include "game/shell/LookPicture.h"
#include "game/shell/SavePictureButton.h"
#include "game/shell/StoryComplete.h"
#include "game/shell/Toast.h"
#include "game/story/StoryData.h"
#include "tests/game/story/StoryPlayer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using wt_test::ScopedEnv;
using wt_test::TempFolder;

// Each channel, alpha included, must differ by less than the tolerance; the default 0.03 is about
// 7 steps of 255.
bool Near(eng::Color a, eng::Color b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance &&
           std::abs(a.a - b.a) < tolerance;
}

// The parse result is dereferenced without a check, so pass only well-formed colour literals.
eng::Color Hex(const char* hex) { return *eng::Color::FromHex(hex); }

// A stand-in photograph: a clear background with a denim doll-shaped block in the middle.
eng::PixelImage Photo() {
    // The block spans columns 156 to 355 and rows 134 to 633, so its centre (256, 384) is the
    // centre of the 512 x 768 photograph. The framing test relies on this when it looks for denim
    // in the middle of the window.
    eng::PixelImage photo(512, 768);
    for (int y = 134; y < 634; ++y)
        for (int x = 156; x < 356; ++x) photo.SetPixel(x, y, Hex("#3F8EFC"));
    return photo;
}

// Counts ink-coloured pixels inside the title's box only. The tolerance is wider than the default,
// so glyph pixels slightly blended with the card count too.
int InkPixels(const eng::PixelImage& picture) {
    int n = 0;
    for (int y = LookPicture::TITLE_Y; y < LookPicture::TITLE_Y + LookPicture::TITLE_H; ++y)
        for (int x = LookPicture::TITLE_X; x < LookPicture::TITLE_X + LookPicture::TITLE_W; ++x)
            n += Near(picture.Pixel(x, y), Hex(LookPicture::INK), 0.08f);
    return n;
}

// The framed picture: the doll in the paper window, the cream card and tape around it, the title
// in ink under it; saved as a valid PNG under a new name each time.
TEST(LookPictureTest, TheDollIsFramedAsADiaryPageWithItsTitle) {
    // No game is booted here, so the test sets the content root itself before the first picture is
    // framed.
    eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
    const eng::PixelImage picture = LookPicture::Frame(Photo(), "Picnic in the Park");
    ASSERT_EQ(picture.width(), LookPicture::WIDTH);
    ASSERT_EQ(picture.height(), LookPicture::HEIGHT);
    const int cx = LookPicture::PHOTO_X + LookPicture::PHOTO_W / 2,
              cy = LookPicture::PHOTO_Y + LookPicture::PHOTO_H / 2;
    EXPECT_TRUE(Near(picture.Pixel(cx, cy), Hex("#3F8EFC"))) << "the doll in the middle of the window";
    // The block fills only the middle 200 of the photograph's 512 columns, so near the window's
    // left edge the photograph is clear and the paper shows through.
    EXPECT_TRUE(Near(picture.Pixel(LookPicture::PHOTO_X + 60, cy), Hex("#FDE3EC"))) << "the window's paper around her";
    EXPECT_TRUE(Near(picture.Pixel(60, 700), Hex("#FFF6E9"))) << "the cream card";
    EXPECT_TRUE(Near(picture.Pixel(10, 700), eng::Color::Clear(), 0.01f)) << "a cut-out: clear outside the card";
    // Only a difference is checked: at least one channel of the two points must be 0.1 or more
    // apart.
    EXPECT_FALSE(Near(picture.Pixel(150, 100), picture.Pixel(500, 60), 0.1f)) << "tape over the photograph's corner";
    EXPECT_GT(InkPixels(picture), 500) << "the title is written";
    // Without a title the count must be exactly zero, which proves that the ink counted above
    // comes from the letters and not from the card or its frame.
    EXPECT_EQ(InkPixels(LookPicture::Frame(Photo(), "")), 0);
    EXPECT_GT(InkPixels(LookPicture::Frame(Photo(), "Праздник Хэллоуин")), 500) << "in every language";

    const TempFolder pictures("pictures");
    const auto first = LookPicture::Save(Photo(), "Picnic in the Park", pictures / "Pictures");
    ASSERT_TRUE(first.file) << first.error;
    EXPECT_EQ(first.file->filename(), "Wardrobe Tales - Picnic in the Park.png");
    const auto bytes = eng::FileUtil::ReadFile(*first.file);
    ASSERT_TRUE(bytes);
    const auto decoded =
        eng::PixelImage::DecodePNG({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    ASSERT_TRUE(decoded) << "a valid PNG";
    // PNG is lossless, so the file must match the picture framed earlier from the same input pixel
    // for pixel; this also requires framing to give the same result each time.
    EXPECT_EQ(*decoded, picture);
    const auto second = LookPicture::Save(Photo(), "Picnic in the Park", pictures / "Pictures");
    ASSERT_TRUE(second.file);
    EXPECT_EQ(second.file->filename(), "Wardrobe Tales - Picnic in the Park (2).png");
    EXPECT_EQ(eng::FileUtil::ReadFile(*first.file), bytes) << "the first is kept as it was";
    // The slash, colon and question mark each become a space. The colon's space joins the one
    // already there, giving two before the c, and the space left at the end is dropped.
    EXPECT_EQ(LookPicture::FileStem("a/b: c?"), "Wardrobe Tales - a b  c");
}

// The control on the story-complete card and in the gallery, on the shipped game.
class SavePictureTest : public ::testing::Test, protected StoryPlayer {
protected:
    // The newest toast's message.
    std::string LastToast() const {
        // Walks the children from last to first, since the newest toast is the last sibling.
        // Toasts already destroyed but still attached are skipped; with none left the message is
        // empty.
        eng::Transform* top = Ui()->OverLayTop();
        for (int i = top->childCount() - 1; i >= 0; --i) {
            if (const Toast* t = top->GetChild(i)->gameObject()->GetComponent<Toast>(); t && !t->IsDestroyed())
                return t->Message();
        }
        return {};
    }
    // Returns whether the click landed, not whether a save worked, so callers check the toast or
    // the folder as well.
    bool Press(eng::GameObject* go) {
        const bool ok = Click(go);
        h_.Step(0.7);  // past the toast gate
        return ok;
    }

    // Must stay declared before env_, whose initializer reads this folder's path; members are
    // built in declaration order.
    TempFolder pictures_{"pictures"};
    ScopedEnv env_{"XDG_PICTURES_DIR", (pictures_ / "Pictures").string()};
};

TEST_F(SavePictureTest, TheStoryCompleteCardAndTheGallerySaveTheLook) {
    Boot({{"CurrentLevel", 2}, {"IsTutMakeup", 1}});
    ASSERT_TRUE(UntilHome());
    EnterStory();
    WearItem(FirstItemOnPage(*Game()->FashionBook()));
    ContinueFromBook();
    CloseAdIfAny(3);
    MakeupKit* kit = Game()->MakeupKit();
    ASSERT_TRUE(Until([kit] { return kit->gameObject()->activeInHierarchy() && kit->Interactable(); }, 8));
    // Stays null if the kit has no such button, and the assertion below then fails before the
    // click is tried.
    eng::Button* next = nullptr;
    for (eng::Button* b : kit->gameObject()->GetComponentsInChildren<eng::Button>())
        if (b->gameObject()->name() == "BtnNext") next = b;
    ASSERT_TRUE(next && Click(next->gameObject()));
    ASSERT_TRUE(Until([this] { return Ui()->BtnSkip()->gameObject()->activeInHierarchy(); }, 15));
    ASSERT_TRUE(Click(Ui()->BtnSkip()->gameObject()));
    ASSERT_TRUE(Until([&] { return Ui()->StoryComplete() && Ui()->StoryComplete()->IsAllowClick(); }, 10));

    StoryComplete* card = Ui()->StoryComplete();
    eng::Transform* control = card->transform()->Find("Panel/BtnSavePicture");
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->gameObject()->activeInHierarchy()) << "the story was photographed";
    const fs::path folder = pictures_ / "Pictures";

    // The folder cannot be made: the toast says why, and nothing else changes.
    {
        // A plain file takes the folder's name, so making the folder fails; it is removed at the
        // end of this block to let the next save succeed.
        pictures_.Write("Pictures", "a file where the folder should be");
        const int coins = UserData::Coin();
        ASSERT_TRUE(Press(control->gameObject()));
        EXPECT_NE(LastToast().find("Not a directory"), std::string::npos) << LastToast();
        EXPECT_EQ(eng::FileUtil::ReadFile(folder), "a file where the folder should be");
        EXPECT_TRUE(card->gameObject()->activeSelf());
        EXPECT_FALSE(card->IsReceiving());
        EXPECT_EQ(UserData::Coin(), coins);
        fs::remove(folder);
    }

    ASSERT_TRUE(Press(control->gameObject()));
    // The counter is one past the newest photograph: at 1, the photograph to look up is number 0.
    const std::string title = SavePictureButton::PhotoTitle(UserData::CaptureDoll() - 1);
    const fs::path expected = folder / ("Wardrobe Tales - " + title + ".png");
    ASSERT_TRUE(fs::exists(expected)) << "saved as " << expected;
    EXPECT_NE(LastToast().find(expected.string()), std::string::npos) << "the toast says where: " << LastToast();
    const auto photo = eng::PixelImage::LoadPNG(ModelController::PhotographFile(UserData::CaptureDoll() - 1));
    ASSERT_TRUE(photo);
    // An expected file that cannot be loaded gives an empty optional, which never equals a
    // picture, so a failed load fails here too.
    EXPECT_EQ(eng::PixelImage::LoadPNG(expected), LookPicture::Frame(*photo, title)) << "the doll's photograph, framed";
    ASSERT_TRUE(Press(control->gameObject()));
    EXPECT_EQ(TempFolder::List(folder).size(), 2u) << "a second save makes a new file";

    // "No thanks", home, and the gallery from the home screen.
    ASSERT_TRUE(Until([card] { return card->IsNothanksClickable(); }, 5));
    ASSERT_TRUE(h_.Command("click type:StoryComplete._btnNothanks")["ok"].get<bool>());
    // The "no thanks" choice can bring up an interstitial, which has to be closed before the home
    // screen can be used.
    CloseAdIfAny(4);
    ASSERT_TRUE(UntilHome(15));
    ASSERT_TRUE(Click(Ui()->BtnGallery()->gameObject()));
    GalleryView* gallery = Ui()->GalleryView();
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(Until([gallery] { return gallery->IsAllowClick(); }, 2));
    const std::vector<eng::GameObject*> looks = gallery->Entries();
    ASSERT_EQ(looks.size(), 1u) << "the one photograph of this profile";
    EXPECT_EQ(looks.front()->name(), "Look" + std::to_string(UserData::CaptureDoll() - 1)) << "newest first";
    eng::GameObject* save = looks.front()->transform()->Find("BtnSave")->gameObject();
    ASSERT_TRUE(save->activeInHierarchy());
    ASSERT_TRUE(Press(save)) << h_.Command("find " + save->name()).dump();
    // The gallery saves the same look under the same title, so the numbering goes on from the
    // card's two files and this one ends in (3).
    EXPECT_EQ(TempFolder::List(folder).size(), 3u);
    EXPECT_NE(LastToast().find(title + " (3).png"), std::string::npos) << LastToast();
}

}  // namespace
