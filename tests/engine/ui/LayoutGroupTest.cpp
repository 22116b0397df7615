/*
 * Checks layout groups by building a panel of children with known sizes, updating the canvas and
 * comparing the resulting rectangles with ones worked out by hand. Sizes and settings go in first
 * and nothing is read until UpdateCanvas has run, so a test that changes a setting updates again
 * before it looks. Rectangles are compared in the panel's own space, whose origin is the panel's
 * centre for the stacked, shared and grid tests. The last test turns the flow round: a fitter
 * takes its own size from the group's children or from a text.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

using namespace eng;

namespace {

// A child's rectangle in its parent's space: left, bottom, width, height.
Rect InParent(const RectTransform* rt) {
    // A rect is relative to its own pivot, so the pivot's local position is added. A 380 x 100
    // child with a centred pivot at (0, 230) has the rect (-190, -50), which becomes (-190, 180).
    const Rect r = rt->rect();
    return {rt->localPosition().x + r.x, rt->localPosition().y + r.y, r.width, r.height};
}

// Takes left, bottom, width and height in the parent's space, and names the object in a failure
// since many are checked in a row.
void ExpectRect(const RectTransform* rt, Rect e) {
    const Rect r = InParent(rt);
    EXPECT_NEAR(r.x, e.x, 0.01f) << rt->gameObject()->name();
    EXPECT_NEAR(r.y, e.y, 0.01f) << rt->gameObject()->name();
    EXPECT_NEAR(r.width, e.width, 0.01f) << rt->gameObject()->name();
    EXPECT_NEAR(r.height, e.height, 0.01f) << rt->gameObject()->name();
}

class LayoutGroupTest : public uitest::UiFixture {
protected:
    LayoutGroupTest() { canvas_ = MakeCanvas(); }

    RectTransform* Panel(Vector2 size) { return MakeRect(canvas_->transform(), "Panel", {0, 0}, size); }

    // The -1 defaults are passed on as they are. A child with a flexible width of -1 gets no part
    // of a surplus, as A and C show in the 500 wide case.
    RectTransform* Child(RectTransform* parent, const std::string& name, Vector2 preferred, Vector2 flexible = {-1, -1},
                         Vector2 min = {-1, -1}) {
        // No expected size is 33 except for the child that opts out of the layout, so a child the
        // group failed to size stands out.
        RectTransform* rt = MakeRect(parent, name, {0, 0}, {33, 33});
        auto* le = rt->gameObject()->AddComponent<LayoutElement>();
        le->SetPreferredWidth(preferred.x);
        le->SetPreferredHeight(preferred.y);
        le->SetFlexibleWidth(flexible.x);
        le->SetFlexibleHeight(flexible.y);
        le->SetMinWidth(min.x);
        le->SetMinHeight(min.y);
        return rt;
    }

    Canvas* canvas_ = nullptr;
};

TEST_F(LayoutGroupTest, VerticalGroupStacksWithPaddingSpacingAndAlignment) {
    RectTransform* panel = Panel({400, 600});  // local x -200..200, y -300..300
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 20, 20});
    group->SetSpacing(10);
    // The content needs 360 of the 600 units. With force expand on, the other 240 would be shared
    // out and the heights would no longer be the preferred ones.
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Child(panel, "A", {50, 100});
    RectTransform* b = Child(panel, "B", {50, 50});
    RectTransform* hidden = Child(panel, "Hidden", {50, 500});
    // An inactive child takes neither its 500 units nor a spacing.
    hidden->gameObject()->SetActive(false);
    RectTransform* c = Child(panel, "C", {50, 150});
    RectTransform* ignored = Child(panel, "Ignored", {50, 500});
    // This one stays active but opts out, so it keeps the size it was made with.
    ignored->gameObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    canvas_->UpdateCanvas();
    // Widths stretch (force expand), heights are preferred, top down from the padding.
    ExpectRect(a, {-190, 180, 380, 100});
    // From the top, 300 - 20 = 280: A ends at 180, B runs from 170 to 120 and C from 110 to -40.
    // The width is 400 less 10 of padding on either side.
    ExpectRect(b, {-190, 120, 380, 50});
    ExpectRect(c, {-190, -40, 380, 150});
    EXPECT_FLOAT_EQ(ignored->rect().height, 33);
    EXPECT_FLOAT_EQ(group->preferredHeight(), 20 + 100 + 10 + 50 + 10 + 150 + 20);

    // Bottom alignment, children keeping their own widths, centred across.
    group->SetChildAlignment(TextAnchor::LowerCenter);
    group->SetChildControlWidth(false);
    group->SetChildForceExpandWidth(false);
    // With width control off, the group reads the widths set here and only places them: 100
    // centred starts at -50, 50 at -25.
    a->SetSizeDelta({100, a->sizeDelta().y});
    c->SetSizeDelta({50, c->sizeDelta().y});
    canvas_->UpdateCanvas();
    // 300 of content in 600: it sits on the bottom padding.
    ExpectRect(c, {-25, -300 + 20, 50, 150});
    // Upwards from the padding: C from -280 to -130, B from -120 to -70, A from -60 to 40.
    ExpectRect(a, {-50, -300 + 20 + 150 + 10 + 50 + 10, 100, 100});

    // Reversed.
    group->SetReverseArrangement(true);
    canvas_->UpdateCanvas();
    EXPECT_GT(InParent(c).y, InParent(a).y);
}

TEST_F(LayoutGroupTest, HorizontalGroupSharesSpace) {
    struct Case {
        const char* what;
        float width;
        bool forceExpand;
        std::vector<float> widths;  // expected widths of A, B, C
        std::vector<float> lefts;   // expected left edges (local, panel from -width/2)
    };
    // A: preferred 100; B: preferred 100, flexible 1; C: min 50, preferred 150. Spacing 10, so
    // 370 preferred and 70 minimum in all.
    const float e = 130.0f / 3;       // force expand: every child a third of the surplus
    // (300 - 70) / (370 - 70) = 0.767, so A and B get 76.67 and C 126.67, which with 20 of spacing
    // makes 300 again.
    const float t = 230.0f / 300.0f;  // 300 wide: this far from the minimums to the preferred sizes
    // In the first case B alone takes the 130 and becomes 230 wide; the left edges follow as -250,
    // -250 + 100 + 10 = -140 and -140 + 230 + 10 = 100.
    const Case cases[] = {
        {"surplus to the flexible child", 500, false, {100, 230, 150}, {-250, -140, 100}},
        {"surplus shared by force expand",
         500,
         true,
         {100 + e, 100 + e, 150 + e},
         {-250, -250 + 100 + e + 10, -250 + 200 + 2 * e + 20}},
        {"squeezed between min and preferred",
         300,
         false,
         {100 * t, 100 * t, 50 + 100 * t},
         {-150, -150 + 100 * t + 10, -150 + 200 * t + 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* panel = Panel({c.width, 200});
        auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
        group->SetSpacing(10);
        group->SetChildForceExpandWidth(c.forceExpand);
        group->SetChildForceExpandHeight(false);
        group->SetChildAlignment(TextAnchor::MiddleLeft);
        RectTransform* kids[3] = {Child(panel, "A", {100, 40}, {-1, -1}, {0, 0}),
                                  Child(panel, "B", {100, 60}, {1, -1}, {0, 0}),
                                  Child(panel, "C", {150, 80}, {-1, -1}, {50, 0})};
        canvas_->UpdateCanvas();
        for (int i = 0; i < 3; ++i) {
            const Rect r = InParent(kids[i]);
            EXPECT_NEAR(r.width, c.widths[static_cast<std::size_t>(i)], 0.01f) << i;
            EXPECT_NEAR(r.x, c.lefts[static_cast<std::size_t>(i)], 0.01f) << i;
        }
        // Heights are preferred, centred vertically.
        EXPECT_NEAR(InParent(kids[2]).y, -40, 0.01f);
        EXPECT_NEAR(InParent(kids[0]).y, -20, 0.01f);
        // The panel goes and a frame runs before the next case builds its own under the same
        // canvas.
        Destroy(panel->gameObject());
        engine_.Frame();
    }
}

TEST_F(LayoutGroupTest, GridFillsCellsFromItsCorner) {
    RectTransform* panel = Panel({340, 400});  // 3 cells of 100 + 10 fit across
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 80});
    grid->SetSpacing({10, 5});
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 7; ++i) kids.push_back(MakeRect(panel, "Cell" + std::to_string(i), {0, 0}, {1, 1}));
    canvas_->UpdateCanvas();
    for (int i = 0; i < 7; ++i) {
        // Cells step by 110 across and 85 down, size plus spacing. Cell 6 is column 0 of row 2,
        // with its bottom at 200 - 80 - 170 = -50.
        const int col = i % 3, row = i / 3;
        ExpectRect(kids[static_cast<std::size_t>(i)], {-170 + 110.0f * col, 200 - 80 - 85.0f * row, 100, 80});
    }
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 3 * 80 + 2 * 5);

    grid->SetStartCorner(GridLayoutGroup::Corner::LowerRight);
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    // The alignment puts the block of cells against the panel's lower right; the start corner
    // decides which cell of the block is filled first.
    grid->SetChildAlignment(TextAnchor::LowerRight);
    canvas_->UpdateCanvas();
    // Two columns from the lower right: cell 0 at the bottom right corner of the block.
    ExpectRect(kids[0], {170 - 100, -200, 100, 80});
    // The fill runs leftwards, then up a row: cell 1 starts at -40, and cell 2 is back at the
    // right edge, 85 higher.
    ExpectRect(kids[1], {170 - 210, -200, 100, 80});
    ExpectRect(kids[2], {170 - 100, -200 + 85, 100, 80});
}

TEST_F(LayoutGroupTest, ContentSizeFitterSizesToTheGroupAndToText) {
    RectTransform* list = Panel({300, 10});
    list->SetPivot({0.5f, 1});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(4);
    group->SetChildForceExpandHeight(false);
    auto* fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 5; ++i) Child(list, "Row" + std::to_string(i), {0, 60});
    canvas_->UpdateCanvas();
    // Five rows and four gaps make 316. The width keeps its 300 because only the vertical fit is
    // set.
    EXPECT_FLOAT_EQ(list->rect().height, 5 * 60 + 4 * 4);
    EXPECT_FLOAT_EQ(list->rect().width, 300);

    // A text sized to its words: wider with more words, and as tall as its lines.
    RectTransform* label = MakeRect(canvas_->transform(), "Label", {0, 0}, {10, 10});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("Dress");
    auto* fit = label->gameObject()->AddComponent<ContentSizeFitter>();
    fit->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fit->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    canvas_->UpdateCanvas();
    const float shortWidth = label->rect().width;
    EXPECT_GT(shortWidth, 40);
    EXPECT_FALSE(text->layout().truncated());
    ASSERT_EQ(text->layout().lines().size(), 1u);
    // The label is still as wide as the short word here. The text has to ask for its unwrapped
    // width, or it would break into lines instead of growing.
    text->SetText("Dress up the doll");
    canvas_->UpdateCanvas();
    EXPECT_GT(label->rect().width, shortWidth * 2);
    EXPECT_EQ(text->layout().lines().size(), 1u);
    text->SetText("Dress\nup");
    canvas_->UpdateCanvas();
    EXPECT_EQ(text->layout().lines().size(), 2u);
    EXPECT_NEAR(label->rect().height, text->layout().preferredHeight(), 0.01f);
    EXPECT_GT(label->rect().height, 80);
}

}  // namespace
