/*
 * Checks the components that sit on UI objects and follow the language: label, picture, static
 * text, banner and goal tag. The fixture writes small pictures and texts and starts one
 * Localization with a single-row table; each test then spawns a widget, switches language through
 * loc_, and reads the resulting text, font, size or position. ChangeLanguage sends the event that
 * shown components listen for, so setting the language id alone would not update them.
 */
#include "tests/game/localization/LocalizationFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/StaticText.h"
#include "game/localization/TagController.h"

#include <string>

namespace {

using loctest::json;
using loctest::Table;

// A flat picture `w` x `h` pixels.
std::string Svg(int w, int h, const char* fill) {
    // The pictures differ in width, so a test can tell from the size of an Image which file it
    // shows.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"100%\" height=\"100%\" fill=\"" + fill + "\"/></svg>";
}

// The y of 7 and the 10 by 10 size match none of the values the components apply, so a change to
// either is visible in the checks.
json RectAt(float x) { return {{"type", "RectTransform"}, {"anchoredPosition", {x, 7}}, {"sizeDelta", {10, 10}}}; }

class LocalizedComponentsTest : public loctest::LocalizationFixture {
protected:
    // Files are written before the widgets that load them are spawned. A fatal assertion cannot be
    // used in a constructor, so a failed start leaves loc_ null and the tests check it first.
    LocalizedComponentsTest() {
        Write("pics/En.svg", Svg(120, 40, "#F7A8C4"));
        Write("pics/Vi.svg", Svg(140, 50, "#A8E6CF"));
        Write("pics/Ru.svg", Svg(160, 60, "#C9B6E4"));
        Write("pics/Default.svg", Svg(300, 90, "#FFE08A"));
        // Three texts and no Spanish one, to exercise the fallback to entry 0.
        Write("texts/Title.json", json{{"type", "StaticTextSO"}, {"TextData", {"Diary", "Nhật ký", "Дневник"}}}.dump());
        loc_ = StartLocalization(Table({{"Hello", "Xin chào", "Привет", "Hola"}}));
    }

    // A localised label (a text and `component`) under a root that is shown or hidden.
    eng::GameObject* Make(const json& component, bool active = true) {
        // Text and Image are both present so that one builder serves the text and picture
        // components alike. The child's id is what the "_child" reference in kImage resolves to,
        // so the two must stay in step.
        json prefab = {{"name", "Widget"}, {"active", active}, {"transform", RectAt(5)}};
        prefab["components"] =
            json::array({json{{"type", "Text"}, {"_text", "authored"}}, json{{"type", "Image"}}, component});
        prefab["children"] = json::array({json{{"name", "Child"}, {"id", "child"}, {"transform", RectAt(1)}}});
        return Spawn(prefab);
    }

    static std::string TextOf(eng::GameObject* go) { return go->GetComponent<eng::Text>()->text(); }
    static eng::Image* ImageOf(eng::GameObject* go) { return go->GetComponent<eng::Image>(); }

    Localization* loc_ = nullptr;
};

// Pictures, child positions and own positions are parallel lists indexed by language id. They stop
// after Russian, so id 3 has to use entry 0 in all three.
const json kImage = {
    {"type", "UIImageLanguage"},
    {"_imageSpriteData", {"pics/En", "pics/Vi", "pics/Ru"}},
    {"_listChild",
     json::array({json{{"_child", {{"ref", "child"}}}, {"_childPos", {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}}}}})},
    {"_listPos", {{-1, 0, 0}, {-2, 0, 0}, {-3, 0, 0}}}};

TEST_F(LocalizedComponentsTest, TextAndPictureFollowEveryLanguageChange) {
    ASSERT_NE(loc_, nullptr);
    eng::GameObject* text = Make({{"type", "UITextLanguage"}, {"_textId", 0}});
    eng::GameObject* image = Make(kImage);
    ASSERT_TRUE(text && image);
    // Counted with both widgets alive, as the baseline for the check after they are destroyed.
    const int listeners = LanguageEvent::ListenerCount(Localization::CHANGE_LANG);

    // For id 1 the picture is Vi.svg, 140 wide, the child moves to x 20 and the widget to x -2.
    // The Spanish row expects its own text and font but the English picture and positions, since
    // the table has four entries and kImage three.
    const struct {
        int language;
        const char* text;
        const char* font;
        float width, childX, ownX;
    } cases[] = {
        {1, "Xin chào", "Font VI", 140, 20, -2},
        {2, "Привет", "Font RU", 160, 30, -3},
        {3, "Hola", "Font ES", 120, 10, -1},  // no Spanish picture or position: entry 0
        {0, "Hello", "Font EN", 120, 10, -1},
    };
    for (const auto& c : cases) {
        loc_->ChangeLanguage(c.language);
        EXPECT_EQ(TextOf(text), c.text);
        EXPECT_EQ(text->GetComponent<eng::Text>()->font(), c.font);
        EXPECT_FLOAT_EQ(ImageOf(image)->rectTransform()->sizeDelta().x, c.width) << c.language;
        EXPECT_FLOAT_EQ(image->transform()->GetChild(0)->localPosition().x, c.childX);
        EXPECT_FLOAT_EQ(image->transform()->localPosition().x, c.ownX);
        EXPECT_FLOAT_EQ(image->transform()->localPosition().y, 7) << "only x follows the language";
    }

    eng::Destroy(text);
    eng::Destroy(image);
    // Each widget held one listener, and both must be gone as soon as Destroy returns, with no
    // frame run in between.
    EXPECT_EQ(LanguageEvent::ListenerCount(Localization::CHANGE_LANG), listeners - 2);
    loc_->ChangeLanguage(1);  // nothing is left to call a destroyed label
}

// A component that was hidden while the language changed catches up when it is shown.
TEST_F(LocalizedComponentsTest, AComponentShownAfterAChangeShowsTheNewLanguage) {
    ASSERT_NE(loc_, nullptr);
    // Each predicate looks for a Russian result that no other language gives: the text "Привет",
    // or the 160 pixel width of Ru.svg.
    const struct {
        const char* what;
        json component;
        std::function<bool(eng::GameObject*)> showsRussian;
    } cases[] = {
        {"text",
         {{"type", "UITextLanguage"}, {"_textId", 0}},
         [](eng::GameObject* go) { return TextOf(go) == "Привет"; }},
        {"picture", kImage, [](eng::GameObject* go) { return ImageOf(go)->rectTransform()->sizeDelta().x == 160; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loc_->ChangeLanguage(0);
        // Created hidden under English, so the change to Russian that follows passes it by.
        eng::GameObject* go = Make(c.component, false);
        ASSERT_NE(go, nullptr);
        loc_->ChangeLanguage(2);
        EXPECT_FALSE(c.showsRussian(go));
        // No frame runs between this and the check, so the catching up has to happen during
        // activation itself.
        go->SetActive(true);
        EXPECT_TRUE(c.showsRussian(go));

        // Shown, hidden while the language changes, shown again.
        go->SetActive(false);
        loc_->ChangeLanguage(0);
        loc_->ChangeLanguage(2);
        go->SetActive(true);
        EXPECT_TRUE(c.showsRussian(go));
    }
}

TEST_F(LocalizedComponentsTest, AStaticTextRelabelsOnTheEventOnly) {
    ASSERT_NE(loc_, nullptr);
    // Changed before the widget exists, so the Vietnamese text below can come only from its
    // creation and not from an event.
    loc_->ChangeLanguage(1);
    eng::GameObject* go = Make({{"type", "StaticText"}, {"_textData", "texts/Title"}});
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(TextOf(go), "Nhật ký") << "labelled when created";
    EXPECT_EQ(go->GetComponent<eng::Text>()->font(), "Font VI");
    loc_->ChangeLanguage(3);
    EXPECT_EQ(TextOf(go), "Diary") << "no Spanish text: entry 0";
    loc_->ChangeLanguage(2);
    EXPECT_EQ(TextOf(go), "Дневник");

    // A text set by hand serves as a marker: hiding and showing must leave it alone, whereas
    // UITextLanguage refreshes when it is shown.
    go->GetComponent<eng::Text>()->SetText("changed");
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(TextOf(go), "changed") << "showing it again does not relabel";

    const int listeners = LanguageEvent::ListenerCount(Localization::CHANGE_LANG);
    // Without "_textData" the component does not subscribe, so the listener count stays put and
    // the authored text is kept.
    eng::GameObject* bare = Make({{"type", "StaticText"}});
    EXPECT_EQ(LanguageEvent::ListenerCount(Localization::CHANGE_LANG), listeners) << "no texts: not listening";
    EXPECT_EQ(TextOf(bare), "authored");
}

TEST_F(LocalizedComponentsTest, TheBannerShowsItsDefaultOutsideABattle) {
    ASSERT_NE(loc_, nullptr);
    // No battle is set up in this fixture, so the banner uses its default picture and takes its
    // 300 by 90 size in place of the 10 by 10 it was given.
    eng::GameObject* go = Make({{"type", "UILanguageBanner"}, {"_default", "pics/Default"}});
    ASSERT_NE(go, nullptr);
    ASSERT_NE(ImageOf(go)->sprite(), nullptr);
    EXPECT_EQ(ImageOf(go)->sprite()->path(), "pics/Default");
    EXPECT_FLOAT_EQ(ImageOf(go)->rectTransform()->sizeDelta().x, 300) << "at the picture's own size";
    EXPECT_FLOAT_EQ(ImageOf(go)->rectTransform()->sizeDelta().y, 90);
}

TEST_F(LocalizedComponentsTest, TheGoalTagTakesItsDataAndTheLanguageFont) {
    ASSERT_NE(loc_, nullptr);
    json prefab = {{"name", "Tag"}, {"transform", RectAt(0)}};
    prefab["components"] =
        json::array({json{{"type", "TagController"}, {"_icon", {{"ref", "icon"}}}, {"_nameTag", {{"ref", "name"}}}}});
    // The ids are what the tag's two references resolve to, while the checks below reach the
    // children by order: 0 is the icon and 1 the name.
    prefab["children"] =
        json::array({json{{"name", "Icon"},
                          {"id", "icon"},
                          {"transform", RectAt(0)},
                          {"components", json::array({json{{"type", "Image"}}})}},
                     json{{"name", "Name"},
                          {"id", "name"},
                          {"transform", RectAt(0)},
                          {"components", json::array({json{{"type", "Text"}, {"_text", "before"}}})}}});
    eng::GameObject* go = Spawn(prefab);
    ASSERT_NE(go, nullptr);
    // The language changes before any data is set. The tag must not touch its text yet, but the
    // font applied later has to be the Russian one.
    loc_->ChangeLanguage(2);
    EXPECT_EQ(go->transform()->GetChild(1)->gameObject()->GetComponent<eng::Text>()->text(), "before")
        << "no story yet: the tag stays as it is";

    auto sprite = eng::Resources::Load<eng::Sprite>("pics/Vi");
    // The name is shown exactly as passed, without a lookup in the label table; the language
    // decides just the font.
    go->GetComponent<TagController>()->SetData(sprite, "Find a party dress");
    EXPECT_EQ(go->transform()->GetChild(0)->gameObject()->GetComponent<eng::Image>()->sprite(), sprite);
    const eng::Text* name = go->transform()->GetChild(1)->gameObject()->GetComponent<eng::Text>();
    EXPECT_EQ(name->text(), "Find a party dress");
    EXPECT_EQ(name->font(), "Font RU");
}

}  // namespace
