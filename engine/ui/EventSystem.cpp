/*
 * Turns one pointer's position, button and scroll state into enter, exit, down, up, click, drag
 * and scroll calls. Update hands the input to ProcessPointer, which raycasts and passes the
 * topmost hit to Press, Hover, Drag and Release, in that order. These steps share pointer_: Press
 * fills its press fields and Release clears them, while pressActive_ marks the time between.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace eng {

EventSystem* EventSystem::current() {
    UiSystem* ui = UiSystem::Current();
    return ui ? ui->currentEventSystem() : nullptr;
}

void EventSystem::SetPixelDragThreshold(float pixels) {
    if (!std::isfinite(pixels) || pixels < 0) {
        Log::Warning("EventSystem: drag threshold {} is not usable; keeping {}", pixels, dragThreshold_);
        return;
    }
    dragThreshold_ = pixels;
}

void EventSystem::OnEnable() {
    if (UiSystem* ui = UiSystem::Current()) ui->RegisterEventSystem(this);
}

void EventSystem::OnDisable() {
    if (Engine* e = Engine::TryCurrent()) {
        if (UiSystem* ui = e->FindService<UiSystem>()) ui->UnregisterEventSystem(this);
    }
    // The state is dropped without sending up, exit or end-drag calls. Clearing hasPosition_ makes
    // the first delta after enabling zero instead of a jump from the old position.
    pointer_ = PointerEventData{};
    pressActive_ = false;
    hasPosition_ = false;
}

void EventSystem::Update() {
    if (!readInput_) return;
    // Only the current event system of a scene handles the pointer.
    if (current() != this) return;
    const InputSystem& in = InputSystem::Current();
    ProcessPointer(in.pointerPosition(), in.pointerDown(), in.pointerHeld(), in.pointerUp(), in.scrollDelta());
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    UiSystem* ui = UiSystem::Current();
    return ui ? ui->RaycastAll(screenPosition) : std::vector<RaycastResult>{};
}

bool EventSystem::IsPointerOverGameObject() const {
    Vector2 p = pointer_.position;
    // When input is read here, the live position is used, since pointer_ is only as recent as the
    // last ProcessPointer call. Otherwise the position last passed in counts.
    if (readInput_) {
        if (Engine* e = Engine::TryCurrent()) {
            if (const InputSystem* in = e->FindService<InputSystem>()) p = in->pointerPosition();
        }
    }
    return !RaycastAll(p).empty();
}

void EventSystem::ProcessPointer(Vector2 position, bool down, bool held, bool up, Vector2 scroll) {
    PointerEventData& d = pointer_;
    d.Reset();
    // The delta needs the previous position, so it is taken before the position is overwritten:
    // moving from (100, 50) to (103, 54) gives (3, 4).
    d.delta = hasPosition_ ? position - d.position : Vector2(0, 0);
    d.position = position;
    hasPosition_ = true;
    const std::vector<RaycastResult> hits = RaycastAll(position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* target = d.pointerCurrentRaycast.gameObject.get();

    // Press comes before Release so that a down and an up in the same call still make a whole
    // click. Drag also runs on the up, which delivers the last movement before the drag ends.
    if (down) Press(target);
    Hover(target);
    if (pressActive_ && (held || up)) Drag();
    if (up) Release(target);
    d.scrollDelta = scroll;
    if (scroll != Vector2(0, 0)) {
        ExecuteEvents::Execute<IScrollHandler>(ExecuteEvents::GetEventHandler<IScrollHandler>(target),
                                               [&](IScrollHandler& h) { h.OnScroll(d); });
    }
}

void EventSystem::Press(GameObject* target) {
    PointerEventData& d = pointer_;
    if (pressActive_) {  // the release was lost: close that press without a click
        d.eligibleForClick = false;
        // The old press still gets its up call, and a running drag its end call, before the press
        // fields are filled anew.
        Release(target);
    }
    d.eligibleForClick = true;
    d.delta = {0, 0};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    // The enter calls go out before the down call, even when the pointer lands on a new object in
    // the same frame as the press.
    Hover(target);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        target, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    // If nothing handled the down call, the click handler counts as the pressed object, so it
    // takes part in click counting and gets the up call.
    if (!pressed) pressed = click;
    const float now = Time::unscaledTime();
    // The time runs from press to press, and the object must match the one last released. Three
    // quick presses on one object count 1, 2, 3; a pause or another object starts again at 1.
    if (pressed && lastPress_.get() == pressed && now - d.clickTime < kDoubleClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = target;
    d.pointerClick = click;
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(target);
    if (GameObject* drag = d.pointerDrag.get()) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
    pressActive_ = true;
}

void EventSystem::Drag() {
    PointerEventData& d = pointer_;
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        // Measured in a straight line from the press position, not along the path. With a
        // threshold of 10, an offset of (6, 7) is about 9.2 and waits, while (6, 8) is exactly 10
        // and starts the drag.
        const float moved = glm::length(d.position - d.pressPosition);
        if (d.useDragThreshold && moved < dragThreshold_) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // A drag taken by something other than the pressed object cancels the press.
        if (d.pointerPress.get() != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(),
                                                      [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            // With pointerPress empty, Release has no pressed object to send a second up call to,
            // and lastPress_ ends up empty, so the next press counts as 1.
            d.pointerPress.reset();
            d.rawPointerPress.reset();
        }
    }
    // pointerDrag is read again because the handlers above may have changed it. OnDrag gets only
    // this frame's delta, so movement from earlier frames below the threshold is not made up.
    if (d.delta != Vector2(0, 0) && d.pointerDrag.get()) {
        ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

void EventSystem::Release(GameObject* target) {
    PointerEventData& d = pointer_;
    if (!pressActive_) return;
    // Cleared before any handler runs, so a call that leads back here returns at once.
    pressActive_ = false;
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    // The press and the release must resolve to the same click handler, though not to the same hit
    // object. A drag on the pressed object itself does not cancel the click, which then comes
    // before OnEndDrag.
    if (d.eligibleForClick && click && d.pointerClick.get() == click) {
        ExecuteEvents::Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging && d.pointerDrag.get()) {
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    // Saved before the reset below, for the next press to compare against.
    lastPress_ = d.pointerPress;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.pointerDrag.reset();
    d.pointerClick.reset();
    d.dragging = false;
    d.eligibleForClick = false;
}

void EventSystem::Hover(GameObject* target) {
    PointerEventData& d = pointer_;
    GameObject* old = d.pointerEnter.get();
    if (old == target) return;
    GameObject* common = nullptr;
    if (old && target) {
        // Finds the nearest ancestor that both objects share, which stays hovered and gets no
        // calls. Going from C in A/B/C to D in A/D exits C and B, then enters D; A hears nothing.
        // With no target, the exits run up to the root.
        for (GameObject* a = old; a && !common; a = a->parent()) {
            if (target->transform()->IsChildOf(a->transform())) common = a;
        }
    }
    for (GameObject* g = old; g && g != common; g = g->parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    // Changed between the two loops, so exit handlers run while pointerEnter is still the old
    // object and enter handlers once it is the new one.
    d.pointerEnter = target;
    d.hovered.clear();
    for (GameObject* g = target; g; g = g->parent()) d.hovered.emplace_back(g);
    for (GameObject* g = target; g && g != common; g = g->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

void EventSystem::Fields(FieldVisitor& v) {
    float t = dragThreshold_;
    v("_dragThreshold", t);
    if (t != dragThreshold_) SetPixelDragThreshold(t);
    v("_readInput", readInput_);
}

}  // namespace eng
