#pragma once

namespace eng {

class PointerEventData;

// A press on this object could become a drag (sent at the press).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

}  // namespace eng
