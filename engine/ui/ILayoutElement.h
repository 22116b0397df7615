#pragma once

namespace eng {

// Something with an opinion on its own size in a layout: minimum, preferred and flexible
// (the share of leftover space) per axis. A negative value means no opinion. When several
// components of one object answer, the highest layoutPriority with an opinion wins (the
// largest value among equals).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called children first, horizontal before vertical (a text's height depends on its width).
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

}  // namespace eng
