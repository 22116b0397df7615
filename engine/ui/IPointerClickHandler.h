#pragma once

namespace eng {

class PointerEventData;

// The pointer went down and up on this object without a drag taking over.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace eng
