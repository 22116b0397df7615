#pragma once

namespace eng {

class PointerEventData;

// The pointer left this object and its children.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace eng
