#pragma once

namespace eng {

class PointerEventData;

// Each frame the pointer moves during a drag that began on this object.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace eng
