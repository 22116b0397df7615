#pragma once

namespace eng {

// Sets rectangles during a layout pass: layout groups place their children, self controllers
// (content size fitters) size their own object. Horizontal for the whole tree first, then
// vertical; parents before children, and on one object self controllers before groups.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    virtual bool controlsOwnSize() const { return false; }
};

}  // namespace eng
