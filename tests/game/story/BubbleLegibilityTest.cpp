// Bubbles read like the rest of the interface: at the default window a reaction bubble stands
// beside the doll's head, above the book, with its text whole, clear of the bubble's border and at
// least as large as the interface's body text, in every language and for every line.
#include "tests/game/story/StoryPlayer.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/localization/Localization.h"
#include "game/story/ChatBox.h"
#include "tests/support/TextBoxes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The popups' smallest body text is 40 reference pixels (1080 wide); the default window is 540.
constexpr float kBodyTextPixels = 40.0f * 540.0f / 1080.0f;

class BubbleLegibilityTest : public ::testing::Test, protected StoryPlayer {
protected:
    // Screen pixels one world unit covers at depth z, through the main camera.
    static float PixelsPerUnit(float z) {
        const eng::Camera* cam = eng::Camera::main();
        const eng::Vector3 a = cam->WorldToScreenPoint({0, 0, z}), b = cam->WorldToScreenPoint({0, 1, z});
        return b.y - a.y;
    }

    // The panel's drawn outline in world units.
    static testsupport::Area PanelOf(const ChatBox& box) {
        const eng::Transform* panel = box.transform()->Find("Panel");
        const auto* picture = panel ? panel->gameObject()->GetComponent<eng::SpriteRenderer>() : nullptr;
        return picture ? testsupport::SpriteArea(*picture) : testsupport::Area{};
    }
};

TEST_F(BubbleLegibilityTest, AReactionBubbleStandsByTheDollsHeadInBodyTextSize) {
    Boot({{"CurrentLevel", 2}, {"SelectedModelIndex", 1}});
    ASSERT_TRUE(UntilHome());
    EnterStory();
    BookController* book = Game()->FashionBook();
    ModelController* doll = Game()->CurrentModel();
    ASSERT_TRUE(book && doll);
    const eng::Vector3 head = doll->transform()->TransformPoint({0.0f, 8.5f, 0.0f});
    const float bookTop = book->transform()->Find("NameTag0")->position().y + 1.5f;
    const float px = PixelsPerUnit(head.z);

    for (int lang = 0; lang < Localization::LANGUAGE_COUNT; ++lang) {
        Localization::Instance()->ChangeLanguage(lang);
        for (int line = 0; line < 6; ++line) {
            ASSERT_TRUE(book->IsEnableChatBox());
            book->ShowChatBox();
            ChatBox* box = book->CurrentChatBox();
            ASSERT_NE(box, nullptr);
            h_.Step(ChatBox::CUSTOM_DELAY + ChatBox::POP_TIME + 0.1);
            eng::Text* text = box->DialogText();
            SCOPED_TRACE(text->text());
            const testsupport::Area panel = PanelOf(*box);
            const testsupport::Area ink = testsupport::InkOf(*text);

            EXPECT_TRUE(text->layout().fitsBox());
            EXPECT_FALSE(text->layout().truncated());
            EXPECT_TRUE(panel.Holds(ink, 0.1f * panel.Height(), 0.1f * panel.Height()))
                << "the text touches the border: " << ink.Describe() << " in " << panel.Describe();
            EXPECT_GE(testsupport::FontPixels(*text, px), kBodyTextPixels);

            // Beside the head, level with it, above the book and inside the view.
            EXPECT_LT(std::min(std::abs(panel.x1 - head.x), std::abs(panel.x0 - head.x)), 6.0f) << panel.Describe();
            EXPECT_TRUE(head.y > panel.y0 && head.y < panel.y1 + 3.0f) << panel.Describe();
            EXPECT_GT(panel.y0, bookTop) << "over the book";
            const eng::Vector3 low = eng::Camera::main()->WorldToScreenPoint({panel.x0, panel.y0, head.z});
            const eng::Vector3 high = eng::Camera::main()->WorldToScreenPoint({panel.x1, panel.y1, head.z});
            EXPECT_TRUE(low.x >= 0 && low.y >= 0 && high.x <= 540 && high.y <= 960) << "off screen";

            eng::Destroy(box->gameObject());
            h_.Frames(1);
        }
    }
}

}  // namespace
