#include "tests/engine/ui/UiFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

#include <vector>

using namespace eng;

namespace {

// A 600 x 400 viewport (reference units, 300 x 200 screen pixels) over a 600 x 1000 list
// anchored to its top: 600 units hidden below.
class ScrollRectTest : public uitest::UiFixture {
protected:
    ScrollRectTest() {
        es_ = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        // Real input is turned off so that ProcessPointer is the sole source of pointer events and
        // a test run is repeatable.
        es_->SetReadsInput(false);
        canvas_ = MakeCanvas();
        viewport_ = MakeRect(canvas_->transform(), "Viewport", {0, 0}, {600, 400});
        viewport_->gameObject()->AddComponent<RectMask2D>();
        viewport_->gameObject()->AddComponent<Image>();  // takes the pointer
        // Anchored and pivoted at its top edge, so its anchored y is the distance scrolled: 0 at
        // the top, 1000 - 400 = 600 at the end.
        content_ = MakeRect(viewport_, "Content", {0, 0}, {600, 1000}, {0.5f, 1}, {0.5f, 1});
        scroll_ = viewport_->gameObject()->AddComponent<ScrollRect>();
        scroll_->SetContent(content_);
        scroll_->SetHorizontal(false);
        scroll_->onValueChanged().AddListener([this](Vector2 p) { changes_.push_back(p); });
        engine_.Frame();
    }

    // Presses at the viewport's centre and moves by `by` screen pixels in `steps` frames.
    void Drag(Vector2 by, int steps, bool release = true) {
        const Vector2 start{270, 480};
        // The three flags say pressed now, held and released now. A press sets the first two, a
        // move the second and a release the third.
        es_->ProcessPointer(start, true, true, false);
        engine_.Frame();
        for (int i = 1; i <= steps; ++i) {
            es_->ProcessPointer(start + by * (static_cast<float>(i) / static_cast<float>(steps)), false, true, false);
            engine_.Frame();
        }
        // No frame follows the release, so a caller sees the content as it was let go, before
        // inertia or the spring acts.
        if (release) es_->ProcessPointer(start + by, false, false, true);
    }

    float Y() const { return content_->anchoredPosition().y; }

    EventSystem* es_ = nullptr;
    Canvas* canvas_ = nullptr;
    RectTransform* viewport_ = nullptr;
    RectTransform* content_ = nullptr;
    ScrollRect* scroll_ = nullptr;
    std::vector<Vector2> changes_;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentAlongEnabledAxes) {
    // The normalized position runs from 1 at the top to 0 at the bottom, the reverse of Y().
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1, 1e-4f);
    scroll_->SetInertia(false);
    Drag({40, 100}, 4);  // 200 units up; sideways ignored
    EXPECT_NEAR(Y(), 200, 0.01f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().x, 0);
    // 200 of 600 hidden units are scrolled away, which leaves about 0.667.
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1 - 200.0f / 600, 1e-4f);
    ASSERT_FALSE(changes_.empty());
    EXPECT_NEAR(changes_.back().y, 1 - 200.0f / 600, 1e-4f);
    engine_.RunFrames(5);
    EXPECT_NEAR(Y(), 200, 0.01f);  // no inertia: it stays

    scroll_->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 600, 0.01f);
    scroll_->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(Y(), 300, 0.01f);
}

TEST_F(ScrollRectTest, ElasticEdgesGiveLessAndSpringBack) {
    scroll_->SetInertia(false);
    Drag({0, -100}, 4, false);  // 200 units down, past the top
    const float pulled = Y();
    EXPECT_LT(pulled, 0);
    // Without resistance the content would be at -200; the pull must stay short of -150.
    EXPECT_GT(pulled, -200 * 0.75f);  // resists
    // Released where the drag ended, 480 - 100 = 380, so the release itself adds no movement.
    es_->ProcessPointer({270, 380}, false, false, true);
    engine_.RunFrames(20);
    EXPECT_NEAR(Y(), 0, 0.5f);

    scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({0, -100}, 4);
    EXPECT_NEAR(Y(), 0, 0.01f);
    // 400 pixels are 800 units, more than the 600 available, so clamping has to cut the drag
    // short.
    Drag({0, 400}, 4);  // far past the bottom
    EXPECT_NEAR(Y(), 600, 0.01f);
}

TEST_F(ScrollRectTest, InertiaCarriesAFlickAndSlowsDown) {
    // Clamped, so that no spring at the edge can pull the content back and upset the checks for
    // steady movement.
    scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({0, 60}, 2);  // a quick flick up
    const float released = Y();
    EXPECT_GT(scroll_->velocity().y, 100);
    std::vector<float> path;
    for (int i = 0; i < 40; ++i) {
        engine_.Frame();
        path.push_back(Y());
    }
    EXPECT_GT(path.front(), released);
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_GE(path[i], path[i - 1] - 1e-3f);
        EXPECT_LE(path[i], 600 + 1e-3f);  // never past the end
        if (i >= 2) {
            // Compares the last two steps: a frame may not move the content further than the frame
            // before did.
            EXPECT_LE(path[i] - path[i - 1], path[i - 1] - path[i - 2] + 1e-3f);  // slowing
        }
    }
    // An exact comparison: the velocity has to arrive at zero within the 40 frames, not merely
    // become small.
    EXPECT_EQ(scroll_->velocity(), Vector2(0, 0));
    // A new press stops it.
    scroll_->SetVelocity({0, 500});
    es_->ProcessPointer({270, 480}, true, true, false);
    EXPECT_EQ(scroll_->velocity(), Vector2(0, 0));
}

// The wheel through the input system, as a player's mouse sends it: a notch moves the list 120
// units onward when turned toward the player, never past either end, and only under the pointer.
TEST_F(ScrollRectTest, TheMouseWheelScrollsTheListUnderThePointer) {
    es_->SetReadsInput(true);
    InputSystem& input = engine_.Service<InputSystem>();
    auto wheel = [&](Vector2 at, Vector2 turn) {
        input.InjectPointer({PointerEvent::Move, at});
        input.InjectScroll(turn);
        engine_.Frame();
        return Y();
    };
    const Vector2 over{270, 480}, beside{20, 900};
    struct Turn {
        Vector2 at, turn;
        float y;
        const char* what;
    } const turns[] = {
        {over, {0, -2}, 240, "two notches toward the player: onward, down the list"},
        {over, {0, 1}, 120, "one away: back up"},
        {over, {0, -20}, 600, "a long spin stops at the end, no rubber band"},
        {beside, {0, 3}, 600, "not over the list: nothing"},
        {over, {0, 20}, 0, "back to the top and no further"},
        {over, {1.5f, 0}, 180, "a tilt moves a list that only scrolls one way"},
    };
    for (const Turn& t : turns) EXPECT_NEAR(wheel(t.at, t.turn), t.y, 0.01f) << t.what;
    engine_.RunFrames(10);
    EXPECT_NEAR(Y(), 180, 0.01f) << "the wheel leaves no speed behind";
    ASSERT_FALSE(changes_.empty());

    // A list that runs sideways takes the wheel's turns along its own axis.
    scroll_->SetHorizontal(true);
    scroll_->SetVertical(false);
    content_->SetSizeDelta({1800, 400});
    content_->SetAnchoredPosition({0, 0});
    content_->SetPivot({0, 1});
    content_->SetAnchorMin({0, 1});
    content_->SetAnchorMax({0, 1});
    engine_.Frame();
    const float x0 = content_->anchoredPosition().x;
    wheel(over, {0, -1});
    EXPECT_NEAR(content_->anchoredPosition().x, x0 - 120, 0.01f) << "toward the player: to the right";
}

}  // namespace
