#pragma once

namespace eng {

class PointerEventData;

// The pointer went up after going down on this object, wherever it is now.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace eng
