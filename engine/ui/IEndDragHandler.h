#pragma once

namespace eng {

class PointerEventData;

// The pointer went up at the end of a drag.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace eng
