#pragma once

namespace eng {

class PointerEventData;

// The pointer went down on this object (the nearest object up from the hit that has a handler).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace eng
