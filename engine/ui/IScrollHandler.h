#pragma once

namespace eng {

class PointerEventData;

// The mouse wheel turned while the pointer was over this object (or a child that does not
// handle it); PointerEventData::scrollDelta holds the turn.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace eng
