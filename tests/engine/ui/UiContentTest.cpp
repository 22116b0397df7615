/*
 * Turns prefab JSON into live objects and checks that they carry the fields the text gave and work
 * as an interface. The fixture registers the component types, FromJson wraps a text in a ready
 * prefab, and each test instantiates it and reads the components back, by path where they sit
 * below the root. Results of layout are read after engine_.Frame(). Beyond plain fields, the tests
 * click a button, copy it, feed in out-of-range values and compare shrinking text with text of
 * fixed size.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/RegisterAssetTypes.h"
#include "engine/core/Log.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <nlohmann/json.hpp>

using namespace eng;

namespace {

std::shared_ptr<Prefab> FromJson(const char* text) {
    // The prefab is built in memory rather than loaded, so it is marked ready by hand before
    // Instantiate receives it. Malformed JSON makes parse throw, which fails the test at this
    // point.
    auto p = std::make_shared<Prefab>(
        std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::parse(text)), "Test.json");
    p->MarkReady();
    return p;
}

// References take two forms here. "face" names a component of the same object, while "list" names
// a child object that appears later in the text than the ScrollRect pointing at it, so an id has
// to resolve across the whole tree and not just backwards.
const char* kHud = R"({
  "name": "Hud", "layer": 5, "transform": {"type": "RectTransform"},
  "components": [
    {"type": "Canvas", "_sortingOrder": 3},
    {"type": "CanvasScaler", "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 1},
    {"type": "CanvasGroup", "_alpha": 0.75, "_blocksRaycasts": true}
  ],
  "children": [
    {"name": "Play", "layer": 5,
     "transform": {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                   "anchoredPosition": [0, 120], "sizeDelta": [300, 120]},
     "components": [
       {"type": "Image", "id": "face", "_color": "#F7A8C4", "_type": "Filled", "_fillMethod": "Horizontal",
        "_fillAmount": 0.5, "_raycastTarget": true},
       {"type": "Button", "_transition": "Scale", "_pressedScale": 0.9, "_targetGraphic": {"ref": "face"}}
     ],
     "children": [
       {"name": "Label", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Text", "_text": "Chơi", "_fontSize": 48, "_alignment": "MiddleCenter",
                        "_color": "#4A3B52", "_raycastTarget": false}]}
     ]},
    {"name": "Viewport", "transform": {"type": "RectTransform", "sizeDelta": [600, 400]},
     "components": [{"type": "RectMask2D"}, {"type": "ScrollRect", "_content": {"ref": "list"}, "_horizontal": false,
                     "_movementType": "Clamped", "_decelerationRate": 0.2}],
     "children": [
       {"name": "List", "id": "list",
        "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
        "components": [
          {"type": "VerticalLayoutGroup", "_padding": {"left": 4, "right": 4, "top": 8, "bottom": 8}, "_spacing": 6,
           "_childAlignment": "UpperCenter", "_childForceExpandHeight": false},
          {"type": "ContentSizeFitter", "_verticalFit": "PreferredSize"}
        ],
        "children": [
          {"name": "Row", "transform": {"type": "RectTransform", "sizeDelta": [100, 90]},
           "components": [{"type": "LayoutElement", "_preferredHeight": 90}, {"type": "Image"}]},
          {"name": "Row", "transform": {"type": "RectTransform"},
           "components": [{"type": "LayoutElement", "_preferredHeight": 90}, {"type": "Image"}]}
        ]}
     ]},
    {"name": "EventSystem", "components": [{"type": "EventSystem", "_dragThreshold": 12}]}
  ]
})";

class UiContentTest : public uitest::UiFixture {
protected:
    // googletest constructs a new fixture for each test, so these registrations are repeated
    // within one process. They have to come before Instantiate, which meets the components as type
    // names in the JSON.
    UiContentTest() {
        RegisterAssetTypes();
        RegisterRenderTypes();
        RegisterUiTypes();
    }
};

TEST_F(UiContentTest, PrefabFieldsBuildAWorkingInterface) {
    // Opened before Instantiate so that messages logged while building are at hand for the
    // assertion below.
    Log::Capture log;
    GameObject* hud = Instantiate(FromJson(kHud));
    ASSERT_TRUE(hud) << ::testing::PrintToString(log.texts());
    engine_.Frame();

    auto* canvas = hud->GetComponent<Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->sortingOrder(), 3);
    // The 540 x 960 screen against 1080 x 1920 gives 0.5 by width and by height alike, so the
    // match value does not affect this number.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(hud->GetComponent<CanvasGroup>()->alpha(), 0.75f);

    GameObject* play = GameObject::Find("Hud(Clone)/Play");
    ASSERT_TRUE(play);
    auto* rt = dynamic_cast<RectTransform*>(play->transform());
    ASSERT_TRUE(rt);
    const auto corners = rt->GetWorldCorners();
    // In canvas units the button is 300 wide around the middle of 1080, so its left edge is at 540
    // - 150 = 390, or 195 on screen at half scale. Its bottom edge, 120 units up, lands at 60.
    EXPECT_NEAR(corners[0].x, 270 - 75, 0.01f);
    EXPECT_NEAR(corners[0].y, 60, 0.01f);
    auto* image = play->GetComponent<Image>();
    EXPECT_EQ(image->type(), Image::Type::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    EXPECT_EQ(image->color(), *Color::FromHex("#F7A8C4"));
    auto* button = play->GetComponent<Button>();
    EXPECT_EQ(button->targetGraphic(), image);
    EXPECT_EQ(button->transition(), Button::Transition::Scale);
    auto* label = play->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(label->text(), "Chơi");
    EXPECT_EQ(label->alignment(), TextAnchor::MiddleCenter);
    // The label's anchors span its parent and its size delta is zero, so it takes the button's
    // full 300. This is a local size, unaffected by the canvas scale.
    EXPECT_FLOAT_EQ(label->rectTransform()->rect().width, 300);

    // The list grew to its rows and scrolls inside the viewport.
    auto* list = dynamic_cast<RectTransform*>(GameObject::Find("Hud(Clone)/Viewport/List")->transform());
    // Top padding, row, spacing, row and bottom padding: 202 in all. The prefab gives the list a
    // height of zero, so this can only come from the layout group and the size fitter.
    EXPECT_FLOAT_EQ(list->rect().height, 8 + 90 + 6 + 90 + 8);
    auto* scroll = GameObject::Find("Hud(Clone)/Viewport")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content(), list);
    EXPECT_EQ(scroll->movementType(), ScrollRect::MovementType::Clamped);
    EXPECT_FALSE(scroll->horizontal());

    auto* es = EventSystem::current();
    ASSERT_TRUE(es);
    EXPECT_FLOAT_EQ(es->pixelDragThreshold(), 12);
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    es->SetReadsInput(false);
    // The point is the button's centre on screen: x 270, and y halfway between 60 and 120. Press
    // and release share it, so the pointer never moves towards the drag threshold of 12 and the
    // pair counts as one click.
    es->ProcessPointer({270, 90}, true, true, false);
    es->ProcessPointer({270, 90}, false, false, true);
    EXPECT_EQ(clicks, 1);

    // A copy keeps the rect and the fields.
    GameObject* copy = Instantiate(play, hud->transform());
    ASSERT_TRUE(copy);
    auto* copyRt = dynamic_cast<RectTransform*>(copy->transform());
    EXPECT_EQ(copyRt->anchorMin(), rt->anchorMin());
    EXPECT_EQ(copyRt->anchoredPosition(), rt->anchoredPosition());
    EXPECT_EQ(copyRt->sizeDelta(), rt->sizeDelta());
    // The reference must follow the copy. Pointing at the original's image would make pressing the
    // copy animate the wrong button.
    EXPECT_EQ(copy->GetComponent<Button>()->targetGraphic(), copy->GetComponent<Image>());
}

TEST_F(UiContentTest, StrangeValuesAreLoggedAndMadeSafe) {
    Log::Capture log;
    GameObject* go = Instantiate(FromJson(R"({
      "name": "Odd", "transform": {"type": "RectTransform"},
      "components": [
        {"type": "Canvas", "_planeDistance": -4},
        {"type": "CanvasScaler", "_referenceResolution": [0, 1920]},
        {"type": "Image", "_fillAmount": 3, "_fillOrigin": 7},
        {"type": "Text", "_fontSize": -2}
      ]})"));
    ASSERT_TRUE(go);
    EXPECT_FLOAT_EQ(go->GetComponent<Canvas>()->planeDistance(), 100);
    // One bad component replaces the whole pair, not just the zero width.
    EXPECT_EQ(go->GetComponent<CanvasScaler>()->referenceResolution(), Vector2(1080, 1920));
    // Too large a fill amount is clamped to the nearest limit, whereas the unknown fill origin
    // falls back to 0.
    EXPECT_FLOAT_EQ(go->GetComponent<Image>()->fillAmount(), 1);
    EXPECT_EQ(go->GetComponent<Image>()->fillOrigin(), 0);
    EXPECT_GT(go->GetComponent<Text>()->fontSize(), 0);
    // Only fragments are matched, so the wording around them may change, but each must still show
    // the rejected value.
    for (const char* line :
         {"plane distance -4", "reference resolution 0 x 1920", "fill amount 3", "fill origin 7", "font size -2"}) {
        EXPECT_TRUE(log.ContainsPart(line)) << line;
    }
    engine_.Frame();  // and it still draws and lays out
}

// An interface text shrinks into its box unless its content says not.
TEST_F(UiContentTest, TextsShrinkIntoTheirBoxesUnlessContentSaysNot) {
    GameObject* hud = Instantiate(FromJson(R"({
      "name": "Tags", "layer": 5, "transform": {"type": "RectTransform"},
      "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
      "children": [
        {"name": "Fits", "transform": {"type": "RectTransform", "sizeDelta": [220, 90]},
         "components": [{"type": "Text", "_text": "Посмотри рекламу и получи втрое больше монет", "_fontSize": 44}]},
        {"name": "Fixed", "transform": {"type": "RectTransform", "sizeDelta": [220, 90]},
         "components": [{"type": "Text", "_text": "Посмотри рекламу и получи втрое больше монет", "_fontSize": 44,
                         "_bestFit": false}]}
      ]})"));
    ASSERT_TRUE(hud);
    engine_.Frame();
    Text* fits = GameObject::Find("Tags(Clone)/Fits")->GetComponent<Text>();
    Text* fixed = GameObject::Find("Tags(Clone)/Fixed")->GetComponent<Text>();
    // The two objects differ only in name and _bestFit. This one leaves the field out, so the
    // check pins down the default for text that comes from content.
    EXPECT_TRUE(fits->resizeTextForBestFit());
    EXPECT_TRUE(fits->layout().fitsBox());
    EXPECT_FALSE(fits->layout().truncated());
    // Strictly below 44: the sentence must be too long for the 220 x 90 box at its full size, or
    // the test would show no shrinking.
    EXPECT_LT(fits->layout().fontSizeUsed(), 44);
    EXPECT_FALSE(fixed->layout().fitsBox());
    EXPECT_TRUE(fixed->layout().truncated());
}

}  // namespace
