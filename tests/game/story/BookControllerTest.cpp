/*
 * Plays touches and frames against the story book and checks which item sets lie on its two pages,
 * which pictures they hold, and when the book accepts input. The state followed throughout is the
 * pair of page indexes: a turn moves both by two, wrapping at the number of sets, and the sets not
 * shown wait under "Contents". A swipe starts a turn that needs time to land, so tests run the
 * clock before reading the pages. The hand, the worn items and the stored tutorial stage are
 * checked as well, because they decide whether a press turns a leaf, whether the continue control
 * shows and which hint is up.
 */
#include "tests/game/story/BookFixture.h"

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "game/shell/TutorialHand.h"
#include "game/story/FlipMechanic.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <array>
#include <cmath>
#include <functional>

namespace booktest {
namespace {

// In C++ the remainder takes the sign of the dividend, so n is added before the second one.
// Wrap(-2, 3) goes from -2 to 1 and stays 1. n must be positive.
int Wrap(int i, int n) { return ((i % n) + n) % n; }

// A null set and a set without a parent both give an empty name, so a comparison fails instead of
// crashing.
std::string ParentName(const ItemSets* set) {
    const eng::Transform* parent = set ? set->transform()->parent() : nullptr;
    return parent ? parent->gameObject()->name() : std::string();
}

class BookControllerTest : public BookFixture {
protected:
    eng::GameObject* Child(const std::string& path) const {
        eng::Transform* t = book_->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Reads the object's own flag and not that of its parents. A path that is not found counts as
    // not shown.
    bool Shown(const std::string& path) const {
        const eng::GameObject* go = Child(path);
        return go && go->activeSelf();
    }
    TutorialHand* Pointer() const {
        const eng::GameObject* go = Child("BookTutHand");
        return go ? go->GetComponent<TutorialHand>() : nullptr;
    }
    std::array<int, 2> Pages() const { return book_->CurrentPageIndex(); }
};

// ---- filling ----------------------------------------------------------------------------------

TEST_F(BookControllerTest, FillingTakesTheStorySetsThenTheChosenCollectionsInPlaceOrder) {
    // The choices are stored before the book is filled, because filling reads them. The empty
    // place 1 leaves no gap: Winter follows Starry directly as set 3.
    UserData::SetCollectionData(0, 1);   // Starry
    UserData::SetCollectionData(1, -1);  // nothing
    UserData::SetCollectionData(2, 3);   // Winter
    book_->InitBookContent(Sets({"Casual", "Party"}), false, false);
    engine_->Frame();

    const char* names[] = {"Casual 1", "Party 1", "Starry 1", "Winter 1"};
    ASSERT_EQ(book_->SetCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(book_->SetAt(i)->gameObject()->name(), names[i]) << i;
    EXPECT_EQ(book_->CurrentPage(0), book_->SetAt(0));
    EXPECT_EQ(book_->CurrentPage(1), book_->SetAt(1));
    EXPECT_EQ(ParentName(book_->SetAt(0)), "Page0");
    EXPECT_EQ(ParentName(book_->SetAt(1)), "Page1");
    // Waiting sets are lined up by index, set 2 at twice the spacing and set 3 at three times, so
    // they do not lie on top of each other.
    for (int i : {2, 3}) {
        EXPECT_EQ(ParentName(book_->SetAt(i)), "Contents");
        EXPECT_FLOAT_EQ(book_->SetAt(i)->transform()->localPosition().x, BookController::SET_SPACING * i);
    }
    EXPECT_EQ(book_->NameTagLabel(0), "Casual");
    EXPECT_EQ(book_->NameTagLabel(1), "Party");
    EXPECT_FALSE(book_->IsContinueShown());
    EXPECT_FALSE(book_->Interactable()) << "filled but not shown";
    EXPECT_EQ(book_->transform()->position(), BookController::ORG_POSITION);

    // Each page camera sees exactly its page, on a page or waiting: the authored size at scale one.
    // Only the two shown pages have a picture, at most the authored size and in its aspect.
    for (int i = 0; i < 4; ++i) {
        const ItemSets* set = book_->SetAt(i);
        // The orthographic size is half the visible height in world units. Dividing by the set's
        // world scale brings it back to page units, so one number fits sets on a page and sets
        // waiting at another scale.
        EXPECT_NEAR(set->SetCamera()->orthographicSize() / set->transform()->lossyScale().y, 18.68f, 1e-3f) << i;
        if (i > 1) {
            EXPECT_EQ(set->Texture(), nullptr) << i << ": a page not shown keeps no picture";
            continue;
        }
        ASSERT_NE(set->Texture(), nullptr) << i << ": the shown pages' pictures are made once the set is built";
        // As many pixels as the page covers on screen: 2 x 18.68 units at the page's scale, seen
        // from the main camera's distance through its field of view.
        const eng::Transform* page = set->transform()->parent();
        const float distance = page->position().z - camera_->transform()->position().z;
        // At distance d a perspective camera sees 2 * d * tan(fov / 2) units in height. With 90
        // degrees and a distance of 10 that is 20 units, and the screen height divided by it gives
        // the pixels per unit.
        const float perUnit = static_cast<float>(camera_->pixelHeight()) /
                              (2.0f * distance * std::tan(glm::radians(camera_->fieldOfView() * 0.5f)));
        // The tolerance of one pixel leaves room for rounding to whole pixels.
        EXPECT_NEAR(set->Texture()->height(), 2.0f * 18.68f * page->lossyScale().y * perUnit, 1.0f) << i;
        // Strictly below the authored height, which shows that the size came from the screen and
        // not from the upper limit.
        EXPECT_LT(set->Texture()->height(), ItemSets::TEXTURE_HEIGHT);
        EXPECT_NEAR(static_cast<float>(set->Texture()->width()) / set->Texture()->height(),
                    static_cast<float>(ItemSets::TEXTURE_WIDTH) / ItemSets::TEXTURE_HEIGHT, 0.01f);
    }

    // Refilling replaces every set; a battle's pages are the same sets in shuffled order.
    eng::Ref<ItemSets> old = book_->SetAt(0);
    book_->InitBookContent(Sets({"Casual", "Party", "School", "Sweet"}), false, true);
    EXPECT_FALSE(old);
    std::vector<std::string> got;
    for (int i = 0; i < book_->SetCount(); ++i) got.push_back(book_->SetAt(i)->CatalogName());
    // The shuffled order is not predictable, so the names are sorted first. Six are expected: the
    // four passed in plus Starry and Winter, which are still chosen.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"Casual", "Party", "School", "Starry", "Sweet", "Winter"}));
    EXPECT_EQ(book_->NameTagLabel(0), book_->SetAt(0)->CatalogName());
}

// The name plates read each set's title in the player's language: when the book is filled, after
// a language change and after a turn.
TEST_F(BookControllerTest, NameTagsShowTheSetsTitlesInThePlayersLanguage) {
    UserData::LanguageId(1);
    OpenBook({"Casual", "Party", "School"});
    EXPECT_EQ(book_->NameTagLabel(0), "Thường ngày");
    EXPECT_EQ(book_->NameTagLabel(1), "Dạ tiệc");
    for (int lang = 0; lang < Localization::LANGUAGE_COUNT; ++lang) {
        SCOPED_TRACE(lang);
        Localization::Instance()->ChangeLanguage(lang);
        for (int p = 0; p < 2; ++p) {
            const ItemSets* set = book_->CurrentPage(p);
            ASSERT_EQ(set->CatalogNameData().size(), 4u);
            // The titles are indexed by language id, so entry 2 is the Russian one. Both plates
            // must follow the change without the book being filled again.
            EXPECT_EQ(book_->NameTagLabel(p), set->CatalogNameData()[static_cast<std::size_t>(lang)]);
        }
    }
    Localization::Instance()->ChangeLanguage(2);
    Swipe(Empty(), -60.0f, 0.0f);
    Run(1.25);
    // From pages 0 and 1 of three sets the swipe leads to 2 and 0, so School is on the left and
    // Casual has moved to the right.
    EXPECT_EQ(book_->NameTagLabel(0), "Школа");
    EXPECT_EQ(book_->NameTagLabel(1), "Повседневный");
}

// ---- turning leaves ---------------------------------------------------------------------------

TEST_F(BookControllerTest, ThreeSetsTurnForwardCyclicallyAndBackWithTheRightFaces) {
    OpenBook({"Casual", "Party", "School"});
    EXPECT_EQ(Sent("Step_Flip_Page"), 0);
    struct Step {
        bool forward;
        std::array<int, 2> pages;
    };
    // Forward adds two to both indexes modulo three: {0, 1} becomes {2, 0}, then {1, 2}, then {0,
    // 1}. Backward subtracts two, so {0, 1} gives {-2, -1}, which wraps to {1, 2}.
    const Step steps[] = {{true, {2, 0}}, {true, {1, 2}}, {true, {0, 1}}, {false, {1, 2}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << (s.forward ? "forward to " : "backward to ") << s.pages[0] << s.pages[1]);
        // Both old pages are noted before the swipe, since the current pages are different ones
        // after the turn.
        const ItemSets* oldLeft = book_->CurrentPage(0);
        const ItemSets* oldRight = book_->CurrentPage(1);
        ItemSets* newLeft = book_->SetAt(s.pages[0]);
        ItemSets* newRight = book_->SetAt(s.pages[1]);
        Swipe(Empty(), s.forward ? -60.0f : 60.0f, 0.0f);

        FlipMechanic* flip = book_->FlipMechanic();
        ASSERT_NE(flip, nullptr);
        EXPECT_TRUE(flip->IsFlipping);
        EXPECT_FALSE(book_->Interactable()) << "no touches while the leaf turns";
        // Face 0 is the leaf's right-hand side, face 1 its left-hand side.
        EXPECT_EQ(flip->PageMaterial(0)->mainTexture().get(), (s.forward ? oldRight : newRight)->Texture().get());
        EXPECT_EQ(flip->PageMaterial(1)->mainTexture().get(), (s.forward ? newLeft : oldLeft)->Texture().get());

        Run(1.25);
        EXPECT_EQ(Pages(), s.pages);
        EXPECT_EQ(book_->CurrentPage(0), newLeft);
        EXPECT_EQ(book_->CurrentPage(1), newRight);
        EXPECT_EQ(ParentName(newLeft), "Page0");
        EXPECT_EQ(ParentName(newRight), "Page1");
        // The three indexes add up to 3, so subtracting the two shown leaves the waiting one: for
        // pages 2 and 0 it is set 1.
        EXPECT_EQ(ParentName(book_->SetAt(3 - s.pages[0] - s.pages[1])), "Contents");
        EXPECT_EQ(book_->NameTagLabel(0), newLeft->CatalogName());
        EXPECT_EQ(book_->NameTagLabel(1), newRight->CatalogName());
        EXPECT_TRUE(book_->Interactable());
        EXPECT_FALSE(flip->gameObject()->activeSelf()) << "the effect hides between turns";
        // Once landed the leaf lets go of its faces and only the shown pages keep a picture.
        EXPECT_EQ(flip->PageMaterial(0)->mainTexture(), nullptr);
        EXPECT_EQ(flip->PageMaterial(1)->mainTexture(), nullptr);
        EXPECT_NE(newLeft->Texture(), nullptr);
        EXPECT_NE(newRight->Texture(), nullptr);
        EXPECT_EQ(book_->SetAt(3 - s.pages[0] - s.pages[1])->Texture(), nullptr);
    }
    // Sent on the first turn of the installation only, also from a book filled again.
    EXPECT_EQ(Sent("Step_Flip_Page"), 1);
    EXPECT_TRUE(UserData::CheckUniqueKey("Step_Flip_Page"));
    OpenBook({"Casual", "Party", "School"});
    Turn(true);
    // The refilled book starts again at pages 0 and 1, so one forward turn gives 2 and 0.
    EXPECT_EQ(Pages(), (std::array<int, 2>{2, 0}));
    EXPECT_EQ(Sent("Step_Flip_Page"), 1);
}

TEST_F(BookControllerTest, OnlyASwipeOfMoreThan25PixelsTurnsALeafAndItsSideGivesTheWay) {
    OpenBook({"Casual", "Party", "School"});
    enum class Turned { No, Forward, Backward };
    const struct {
        const char* what;
        float dx, dy;
        Turned turned;
    } cases[] = {
        {"25 to the left", -25, 0, Turned::No},
        {"26 to the left", -26, 0, Turned::Forward},
        {"26 to the right", 26, 0, Turned::Backward},
        {"25 on a slant", 15, -20, Turned::No},
        {"25.5 on a slant to the left", -18, 18, Turned::Forward},
        {"26 straight up", 0, 26, Turned::Backward},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::array<int, 2> before = Pages();
        Swipe(Empty(), c.dx, c.dy);
        Run(1.25);
        const int step = c.turned == Turned::Forward ? 2 : c.turned == Turned::Backward ? -2 : 0;
        // The expected pages follow from those before the swipe, because the cases run on one book
        // and each starts where the last one ended.
        EXPECT_EQ(Pages(), (std::array<int, 2>{Wrap(before[0] + step, 3), Wrap(before[1] + step, 3)}));
        EXPECT_FALSE(book_->IsDrag());
    }
}

TEST_F(BookControllerTest, APressThatStartsOnAnItemNeverTurnsALeaf) {
    OpenBook({"Casual", "Party", "School"});
    ItemWearable* tee = Item(0, "TeeMint");
    ASSERT_NE(tee, nullptr);
    const struct {
        const char* what;
        double holdFirst;  // seconds the finger rests on the item before it moves away
    } cases[] = {
        {"lifted away while the hand still flies to the item", 0},
        {"moved away after the hand took the item", HandController::PICK_TIME + 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::Vector2 place = At(tee);
        Down(place);
        // The item counts as held from the press on, before the hand has reached it. That is why
        // the case without any waiting must not turn a leaf either.
        EXPECT_EQ(hand_->ItemHold(), tee) << "the press is a tap";
        Run(c.holdFirst);
        // 120 pixels is far beyond the 25 needed for a turn, so only the start on the item can
        // prevent one.
        const eng::Vector2 away = place + eng::Vector2(120, 0);
        Move(away);
        Up(away);
        Run(1.25);
        EXPECT_EQ(Pages(), (std::array<int, 2>{0, 1}));
        EXPECT_EQ(Sent("Step_Flip_Page"), 0);
        // Stops whatever the hand is still doing and gives it time to rest, so the next case finds
        // the shirt on its page again.
        hand_->CancelAnim();
        Run(HandController::REST_TIME + kStep);
        EXPECT_EQ(tee->transform()->parent(), book_->CurrentPage(0)->Content()) << "back on its page";
    }
}

TEST_F(BookControllerTest, HidingTheBookMidTurnOpensThePagesItWasTurningTo) {
    OpenBook({"Casual", "Party", "School"});
    Swipe(Empty(), -60, 0);
    // Stops well short of the 1.25 seconds the other tests allow for a turn, so the leaf is still
    // moving when the book is hidden.
    Run(0.25);
    book_->HideBook();
    // Read without running the clock: hiding has to finish the page change at once, from {0, 1} to
    // {2, 0}.
    EXPECT_EQ(book_->CurrentPage(0), book_->SetAt(2));
    EXPECT_EQ(book_->CurrentPage(1), book_->SetAt(0));
    Run(Configs::TRANSITION_TIME + 0.5);
    EXPECT_FALSE(book_->gameObject()->activeSelf());
    EXPECT_FALSE(book_->Interactable()) << "a turn cut short does not wake a lowered book";

    book_->ShowBook(true);
    Run(BookController::SHOW_DELAY + Configs::TRANSITION_TIME + 2 * kStep);
    EXPECT_TRUE(book_->Interactable());
    EXPECT_NEAR(book_->transform()->position().y, BookController::SHOW_Y, 1e-4f);
    EXPECT_TRUE(book_->IsContinueShown()) << "back from makeup the control is there at once";
    Turn(true);
    // The turn continues from the pages set by the interrupted one: {2, 0} plus two wraps to {1,
    // 2}.
    EXPECT_EQ(Pages(), (std::array<int, 2>{1, 2}));
}

// ---- items, continue control, blocking --------------------------------------------------------

TEST_F(BookControllerTest, TheContinueControlFollowsWornItemsAndTheHand) {
    OpenBook({"Casual", "Party", "School"});
    EXPECT_FALSE(book_->IsContinueShown());
    ItemWearable* tee = Item(0, "TeeMint");
    Dress(tee);
    ASSERT_TRUE(tee->IsEquiped());
    EXPECT_TRUE(book_->IsContinueShown());
    EXPECT_TRUE(book_->IsContinueInteractable());
    ASSERT_NE(book_->ContinueButton(), nullptr);

    // While the hand holds an item the control cannot be pressed.
    ItemWearable* jeans = Item(0, "Jeans");
    const eng::Vector2 place = At(jeans);
    Down(place);
    Run(HandController::PICK_TIME + 2 * kStep);
    EXPECT_FALSE(book_->IsContinueInteractable());
    Up(place);
    // Putting the item back and returning the hand take their times one after the other, so both
    // are waited for, with two extra steps as margin.
    Run(HandController::PUT_TIME + HandController::REST_TIME + 2 * kStep);
    EXPECT_EQ(hand_->ItemHold(), nullptr) << "lifted at its place, the item went back";
    EXPECT_TRUE(book_->IsContinueInteractable());

    // A tap on the worn item takes it off; with nothing else worn the control goes.
    Down(At(tee));
    Up(At(tee));
    // Taking the item off needs no drag: press and release at the same spot are enough, and the
    // count of worn items falls back to zero.
    Run(HandController::REST_TIME);
    EXPECT_FALSE(tee->IsEquiped());
    EXPECT_EQ(model_->TotalEquiped(), 0);
    EXPECT_FALSE(book_->IsContinueShown());
}

TEST_F(BookControllerTest, TouchesAreIgnoredWhileAnAdvertisementOrAPopupIsUp) {
    OpenBook({"Casual", "Party", "School"});
    ItemWearable* tee = Item(0, "TeeMint");
    const struct {
        // Each blocker is a function that switches it on and off. The popup one captures the test
        // object, so a plain function pointer would not do.
        const char* what;
        std::function<void(bool)> block;
    } cases[] = {
        {"a full-screen advertisement", [](bool on) { TallowindSDK::MediationManager::ToggleIsShowingAds(on); }},
        {"a popup", [this](bool on) { ui_->IsShowPopup = on; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.block(true);
        Down(At(tee));
        EXPECT_EQ(hand_->ItemHold(), nullptr);
        // The release is sent as well, although the press was ignored, so that the swipe after it
        // starts as a new touch.
        Up(At(tee));
        Swipe(Empty(), -60, 0);
        Run(1.25);
        EXPECT_EQ(Pages(), (std::array<int, 2>{0, 1}));

        c.block(false);
        Turn(true);
        EXPECT_EQ(Pages(), (std::array<int, 2>{2, 0})) << "the same swipe turns once it is gone";
        // Turns back from {2, 0} to {0, 1}, the pages the next case expects.
        Turn(false);
    }
}

// ---- the first story's tutorial ---------------------------------------------------------------

TEST_F(BookControllerTest, TheFirstStoryTeachesTapThenDragThenSwipe) {
    // Level and stage are set before opening, because opening the book is what moves the stage
    // from none to the tap hint.
    UserData::CurrentLevel(1);
    UserData::BookTutStage(BookController::TUT_NONE);
    OpenBook({"Casual", "Party", "School", "Sweet"});
    TutorialHand* pointer = Pointer();
    ASSERT_NE(pointer, nullptr);

    EXPECT_EQ(UserData::BookTutStage(), BookController::TUT_TAP);
    EXPECT_TRUE(pointer->gameObject()->activeSelf());
    EXPECT_LT(glm::distance(pointer->transform()->position(), BookController::TUT_TAP_POS), 1e-4f);
    Turn(true);
    EXPECT_EQ(Pages(), (std::array<int, 2>{0, 1})) << "no turning while the tap hint runs";

    ItemWearable* tee = Item(0, "TeeMint");
    // The press alone completes the tap lesson. The finger stays down, so the same touch goes on
    // to become the drag.
    Down(At(tee));
    EXPECT_EQ(UserData::BookTutStage(), BookController::TUT_DRAG);
    EXPECT_FALSE(pointer->gameObject()->activeSelf());
    EXPECT_TRUE(Shown("TutDrag"));
    EXPECT_FALSE(book_->IsEnableFlip());

    // Gives the hand time to take the item before the finger moves on to the doll.
    Run(HandController::PICK_TIME + 2 * kStep);
    const eng::Vector2 doll = Screen({0, 12, 0});
    Move(doll);
    Run(0.5);
    Up(doll);
    // Checked straight after the release: letting go over the doll ends the drag lesson and allows
    // turning again.
    EXPECT_EQ(UserData::BookTutStage(), BookController::TUT_SWIPE);
    EXPECT_FALSE(Shown("TutDrag"));
    EXPECT_TRUE(Shown("TutSwipe"));
    EXPECT_TRUE(pointer->gameObject()->activeSelf());
    EXPECT_LT(glm::distance(pointer->transform()->position(), BookController::TUT_SWIPE_FROM), 1e-4f);
    EXPECT_TRUE(book_->IsEnableFlip());
    Run(2.2);
    EXPECT_LT(glm::distance(pointer->transform()->position(), BookController::TUT_SWIPE_TO), 1e-3f)
        << "the pointer shows the swipe";

    Turn(true);
    // With four sets the step of two shows the other pair, {2, 3}, and no set stays in view.
    EXPECT_EQ(Pages(), (std::array<int, 2>{2, 3}));
    EXPECT_FALSE(Shown("TutSwipe"));
    EXPECT_FALSE(pointer->gameObject()->activeSelf());
    // The swipe stage is the last one stored. Finishing the lesson hides the hints but leaves the
    // value as it is.
    EXPECT_EQ(UserData::BookTutStage(), BookController::TUT_SWIPE) << "finished for good";
}

TEST_F(BookControllerTest, NoTutorialOutsideTheFirstStoryWhateverTheStoredStage) {
    UserData::CurrentLevel(2);
    for (int stage : {BookController::TUT_NONE, BookController::TUT_TAP, BookController::TUT_DRAG}) {
        SCOPED_TRACE(stage);
        UserData::BookTutStage(stage);
        OpenBook({"Casual", "Party", "School"});
        const eng::Vector2 place = At(Item(0, "TeeMint"));
        Down(place);
        Run(HandController::PICK_TIME + 2 * kStep);
        Up(place);
        // Waits until the item is back and the hand is at rest, so the turn below starts from an
        // idle book.
        Run(HandController::PUT_TIME + HandController::REST_TIME + 2 * kStep);
        // Pressing and releasing an item would move the stage on in the first story, so an
        // unchanged value shows that the level is what decides.
        EXPECT_EQ(UserData::BookTutStage(), stage);
        EXPECT_FALSE(Pointer()->gameObject()->activeSelf());
        EXPECT_FALSE(Shown("TutDrag"));
        EXPECT_FALSE(Shown("TutSwipe"));
        Turn(true);
        EXPECT_EQ(Pages(), (std::array<int, 2>{2, 0})) << "swipes work at once";
    }
}

}  // namespace
}  // namespace booktest
