/*
 * Feeds an EventSystem pointer positions and button flags, and checks which objects are hit and
 * which events they get. Screen turns canvas points into pixels, and ProcessPointer delivers its
 * events before it returns, so only the last test, which injects input instead, has to step
 * frames. Recorders and Draggers write into the fixture's one events_ list, so a comparison covers
 * the order across objects as well as the kinds of event.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

using namespace eng;

namespace {

// Writes every event it gets as "kind name".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    // Not owned, and must be set before the first event, since Add writes straight through it.
    std::vector<std::string>* events = nullptr;
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }

private:
    void Add(const char* kind) { events->push_back(std::string(kind) + " " + gameObject()->name()); }
};

// Sums the deltas and logs only the start and the end, so the number of moves in between does not
// change the log.
class Dragger : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string>* events = nullptr;
    Vector2 moved{0, 0};
    void OnBeginDrag(PointerEventData&) override { events->push_back("begin " + gameObject()->name()); }
    void OnDrag(PointerEventData& e) override { moved += e.delta; }
    void OnEndDrag(PointerEventData&) override { events->push_back("end " + gameObject()->name()); }
};

std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.gameObject ? h.gameObject->name() : "?");
    return out;
}

using Strings = std::vector<std::string>;

class EventSystemTest : public uitest::UiFixture {
protected:
    EventSystemTest() {
        es_ = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas_ = MakeCanvas();
    }

    Image* Target(Transform* parent, const std::string& name, Vector2 pos, Vector2 size) {
        Image* img = MakeImage(parent, name, pos, size);
        img->gameObject()->AddComponent<Recorder>()->events = &events_;
        return img;
    }

    // Screen pixels of a point given in the reference units of the 0.5-scaled overlay canvas.
    static Vector2 Screen(Vector2 reference) { return Vector2(270, 480) + reference * 0.5f; }

    // The three flags are went down, is held and went up. A press is true, true, false; a held
    // move false, true, false; a release false, false, true; and a plain hover has none set.
    void Tap(Vector2 at) {
        es_->ProcessPointer(at, true, true, false);
        es_->ProcessPointer(at, false, false, true);
    }

    EventSystem* es_ = nullptr;
    Canvas* canvas_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(EventSystemTest, RaycastAllListsElementsTopmostFirstWithTheirLayers) {
    Target(canvas_->transform(), "Back", {0, 0}, {600, 600});
    Target(canvas_->transform(), "Front", {100, 0}, {300, 300});
    Image* decor = MakeImage(canvas_->transform(), "Decor", {100, 0}, {50, 50});
    decor->SetRaycastTarget(false);
    Canvas* popup = MakeCanvas("Popup", 0, 10);
    Image* card = Target(popup->transform(), "Card", {150, 0}, {100, 100});
    card->gameObject()->SetLayer(8);
    // Made first but sorted above everything by its order; a camera canvas goes below overlays.
    GameObject* camGo = GameObject::Create("Cam");
    camGo->transform()->SetPosition({0, 0, -10});
    Camera* cam = camGo->AddComponent<Camera>();
    // Order 50 is the highest here, yet its image is expected last, because overlay canvases come
    // before camera canvases whatever their order.
    Canvas* world = MakeCanvas("CameraCanvas", 0, 50);
    world->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    world->SetWorldCamera(cam);
    world->SetPlaneDistance(5);
    Target(world->transform(), "Far", {0, 0}, {2000, 2000});

    EXPECT_EQ(Names(es_->RaycastAll(Screen({150, 0}))), (Strings{"Card", "Front", "Back", "Far"}));
    EXPECT_EQ(Names(es_->RaycastAll(Screen({-200, 0}))), (Strings{"Back", "Far"}));
    EXPECT_EQ(Names(es_->RaycastAll(Screen({0, 800}))), (Strings{"Far"}));
    const auto hits = es_->RaycastAll(Screen({150, 0}));
    EXPECT_EQ(hits[0].layer, 8);
    EXPECT_EQ(hits[1].layer, 5);
    EXPECT_EQ(hits[0].canvas.get(), popup);
    EXPECT_EQ(hits[1].canvas.get(), canvas_);
    // Within one canvas the element in front has the greater depth.
    EXPECT_GT(hits[1].depth, hits[2].depth);
    EXPECT_EQ(hits[3].canvas.get(), world);
    EXPECT_NEAR(hits[3].distance, 5, 0.05f);
    // The camera stands at z = -10 and the plane is 5 ahead of it.
    EXPECT_NEAR(hits[3].worldPosition.z, -5, 1e-3f);

    es_->ProcessPointer(Screen({150, 0}), false, false, false);
    EXPECT_TRUE(es_->IsPointerOverGameObject());
    EXPECT_EQ(EventSystem::current(), es_);
}

TEST_F(EventSystemTest, BlockersInactiveObjectsAndMasksDecideTheHit) {
    Target(canvas_->transform(), "Under", {0, 0}, {400, 400});
    RectTransform* panel = MakeRect(canvas_->transform(), "Panel", {0, 0}, {400, 400});
    Image* over = Target(panel, "Over", {0, 0}, {400, 400});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    const Vector2 p = Screen({0, 0});
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* top;
    };
    // The steps run in order on the same objects, and a change stays until a later step undoes it.
    // Each step that takes Over out of the way is therefore followed by one that restores it,
    // except the last. A new step in the middle needs such a partner too, or it alters the results
    // after it.
    const Step steps[] = {
        {"on top", [] {}, "Over"},
        {"group lets the pointer through", [&] { group->SetBlocksRaycasts(false); }, "Under"},
        {"group blocks again", [&] { group->SetBlocksRaycasts(true); }, "Over"},
        {"panel inactive", [&] { panel->gameObject()->SetActive(false); }, "Under"},
        {"panel back", [&] { panel->gameObject()->SetActive(true); }, "Over"},
        {"image disabled", [&] { over->SetEnabled(false); }, "Under"},
        {"image back", [&] { over->SetEnabled(true); }, "Over"},
        {"not a raycast target", [&] { over->SetRaycastTarget(false); }, "Under"},
    };
    for (const Step& s : steps) {
        s.change();
        const auto hits = es_->RaycastAll(p);
        ASSERT_FALSE(hits.empty()) << s.what;
        EXPECT_EQ(hits.front().gameObject->name(), s.top) << s.what;
    }

    // A rect mask hides (and so unhits) its children outside it.
    RectTransform* viewport = MakeRect(canvas_->transform(), "Viewport", {0, -600}, {200, 200});
    viewport->gameObject()->AddComponent<RectMask2D>();
    // Row reaches from x = -400 to 400 but the mask only from -100 to 100, so 50 hits and 300 does
    // not. Both points are well below Under, whose lower edge is at y = -200, so it cannot be hit
    // instead.
    Target(viewport, "Row", {0, 0}, {800, 100});
    EXPECT_EQ(Names(es_->RaycastAll(Screen({50, -600}))), (Strings{"Row"}));
    EXPECT_TRUE(es_->RaycastAll(Screen({300, -600})).empty());
}

TEST_F(EventSystemTest, ClicksOnlyWhenPressAndReleaseHitTheSameButton) {
    int clicksA = 0, clicksB = 0;
    Image* a = MakeImage(canvas_->transform(), "A", {-200, 0}, {300, 200});
    Image* b = MakeImage(canvas_->transform(), "B", {200, 0}, {300, 200});
    Button* buttonA = a->gameObject()->AddComponent<Button>();
    Button* buttonB = b->gameObject()->AddComponent<Button>();
    buttonA->onClick().AddListener([&] { ++clicksA; });
    buttonB->onClick().AddListener([&] { ++clicksB; });
    // A label on the button: the click goes up to the button.
    RectTransform* label = MakeRect(a->transform(), "Label", {0, 0}, {200, 80});
    label->gameObject()->AddComponent<Text>()->SetText("Play");

    Tap(Screen({-200, 0}));
    EXPECT_EQ(clicksA, 1);
    es_->ProcessPointer(Screen({-200, 0}), true, true, false);
    es_->ProcessPointer(Screen({200, 0}), false, true, false);
    es_->ProcessPointer(Screen({200, 0}), false, false, true);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    // Off and back on before the release still clicks.
    es_->ProcessPointer(Screen({-200, 0}), true, true, false);
    // This point is empty canvas. The move is far longer than the drag threshold, but neither the
    // button nor its parents handle drags here, so the press stays with the button.
    es_->ProcessPointer(Screen({0, 500}), false, true, false);
    es_->ProcessPointer(Screen({-150, 10}), false, false, true);
    EXPECT_EQ(clicksA, 2);

    buttonA->SetInteractable(false);
    Tap(Screen({-200, 0}));
    buttonA->SetInteractable(true);
    auto* group = canvas_->gameObject()->AddComponent<CanvasGroup>();
    // A group on the canvas object switches off the buttons beneath it, although the button's own
    // flag is on again.
    group->SetInteractable(false);
    Tap(Screen({-200, 0}));
    // The group holds back a direct Press as well as a tap, so the count stays at 2.
    buttonA->Press();
    EXPECT_EQ(clicksA, 2);
    group->SetInteractable(true);
    buttonA->Press();
    EXPECT_EQ(clicksA, 3);
}

TEST_F(EventSystemTest, DragPastTheThresholdTakesOverFromThePress) {
    // List has no image, so the pointer hits Item, and the drag goes up to the parent that handles
    // it.
    RectTransform* list = MakeRect(canvas_->transform(), "List", {0, 0}, {800, 800});
    auto* dragger = list->gameObject()->AddComponent<Dragger>();
    dragger->events = &events_;
    Target(list, "Item", {0, 0}, {400, 300});
    const Vector2 start = Screen({0, 0});

    es_->ProcessPointer(start, true, true, false);
    es_->ProcessPointer(start + Vector2(0, 5), false, true, false);  // under the 10 px threshold
    EXPECT_EQ(events_, (Strings{"enter Item", "down Item"}));
    // 30 pixels from the press is past the threshold, so the drag begins with this move and
    // already gets its delta. Item is 150 pixels high on screen, so even 40 from its centre is
    // still over it and no exit is logged.
    es_->ProcessPointer(start + Vector2(0, 30), false, true, false);
    es_->ProcessPointer(start + Vector2(0, 40), false, true, false);
    es_->ProcessPointer(start + Vector2(0, 40), false, false, true);
    // Released over the item it was pressed on, but the drag took the press: no click.
    EXPECT_EQ(events_, (Strings{"enter Item", "down Item", "begin List", "up Item", "end List"}));
    // Deltas count from the last pointer position, not from the press: 25 from 5 to 30, then 10
    // from 30 to 40. The first 5 pixels came before the drag began and are not part of the sum.
    EXPECT_FLOAT_EQ(dragger->moved.y, 35);

    // A short press is still a click.
    events_.clear();
    Tap(start);
    // There is no new enter, because the pointer has been over Item since the first press.
    EXPECT_EQ(events_, (Strings{"down Item", "up Item", "click Item"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHierarchy) {
    RectTransform* panel = MakeRect(canvas_->transform(), "Panel", {0, 0}, {800, 400});
    // Panel has no image, so it gets its events only through its children.
    panel->gameObject()->AddComponent<Recorder>()->events = &events_;
    Target(panel, "Left", {-200, 0}, {300, 300});
    Target(panel, "Right", {200, 0}, {300, 300});
    es_->ProcessPointer(Screen({-200, 0}), false, false, false);
    es_->ProcessPointer(Screen({200, 0}), false, false, false);
    es_->ProcessPointer(Screen({0, 800}), false, false, false);
    // Events run from the child up to its parent. Panel holds both images, so going from Left to
    // Right neither exits nor enters it; it exits once the pointer has left both.
    EXPECT_EQ(events_, (Strings{"enter Left", "enter Panel", "exit Left", "enter Right", "exit Right", "exit Panel"}));
}

TEST_F(EventSystemTest, ReadsThePointerFromTheInputSystem) {
    int clicks = 0;
    Image* img = MakeImage(canvas_->transform(), "Play", {0, 0}, {300, 200});
    img->gameObject()->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    InputSystem& input = InputSystem::Current();
    const Vector2 at = Screen({0, 0});
    // The event system picks up injected events during a frame, so each injection needs one before
    // its check.
    input.InjectPointer({PointerEvent::Down, at});
    engine_.Frame();
    EXPECT_TRUE(es_->IsPointerOverGameObject());
    EXPECT_EQ(clicks, 0);
    input.InjectPointer({PointerEvent::Up, at});
    engine_.Frame();
    EXPECT_EQ(clicks, 1);
    input.InjectPointer({PointerEvent::Move, Screen({0, 700})});
    engine_.Frame();
    EXPECT_FALSE(es_->IsPointerOverGameObject());
}

}  // namespace
