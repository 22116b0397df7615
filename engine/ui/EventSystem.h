#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

#include <vector>

namespace eng {

// Turns the pointer into interface events, one per scene. Each frame it finds the topmost
// raycast target under the pointer and sends press, release, click (press and release on the
// same handler, with no drag taking over), drag begin / drag / end, enter / exit and the mouse
// wheel's turns to the
// nearest objects up the hierarchy that handle them. It reads the input system in its Update;
// ProcessPointer feeds it directly. Content: "_dragThreshold" (pixels), "_readInput".
class EventSystem : public Behaviour {
    ENG_TYPE(EventSystem)
public:
    static constexpr float kDoubleClickTime = 0.3f;

    // The most recently enabled event system still enabled; null when none.
    static EventSystem* current();

    // One frame of pointer state: position in screen pixels (bottom-left origin), went down
    // this frame, held, went up this frame, and the wheel's turn in notches.
    void ProcessPointer(Vector2 screenPosition, bool down, bool held, bool up, Vector2 scroll = {0, 0});

    // Whether an interface element (a raycast target) is under the pointer now.
    bool IsPointerOverGameObject() const;
    // Every interface element under the point, topmost first, with its layer and canvas.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;

    const PointerEventData& pointer() const { return pointer_; }
    float pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float pixels);
    // When false, Update leaves the pointer alone and only ProcessPointer drives events.
    bool readsInput() const { return readInput_; }
    void SetReadsInput(bool v) { readInput_ = v; }

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Press(GameObject* target);
    void Drag();
    void Release(GameObject* target);
    void Hover(GameObject* target);

    PointerEventData pointer_;
    Ref<GameObject> lastPress_;
    float dragThreshold_ = 10;
    bool readInput_ = true;
    bool hasPosition_ = false;
    bool pressActive_ = false;
};

}  // namespace eng
