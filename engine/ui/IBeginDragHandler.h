#pragma once

namespace eng {

class PointerEventData;

// The pointer moved past the drag threshold while held after a press on this object.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace eng
