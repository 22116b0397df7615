/*
 * Holds fixed layout sizes for an object and answers the ILayoutElement questions with them.
 * LayoutUtility weighs these answers against those of the object's other components, and reads
 * ignoreLayout when a parent group collects its children.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

namespace eng {

// Overrides the layout sizes of its object (negative: no override), or takes it out of its
// parent's layout. Content: "_ignoreLayout", "_minWidth", "_minHeight", "_preferredWidth",
// "_preferredHeight", "_flexibleWidth", "_flexibleHeight", "_layoutPriority" (default 1).
class LayoutElement : public Behaviour, public ILayoutElement {
    ENG_TYPE(LayoutElement)
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    // Only stores the flag; a parent group notices it when it next collects its children in the
    // horizontal input pass.
    void SetIgnoreLayout(bool v) { ignoreLayout_ = v; }
    void SetMinWidth(float v) { minWidth_ = v; }
    void SetMinHeight(float v) { minHeight_ = v; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; }
    void SetFlexibleWidth(float v) { flexibleWidth_ = v; }
    void SetFlexibleHeight(float v) { flexibleHeight_ = v; }
    void SetLayoutPriority(int p) { priority_ = p; }

    float minWidth() const override { return minWidth_; }
    float preferredWidth() const override { return preferredWidth_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return priority_; }

    void Fields(FieldVisitor& v) override;

private:
    bool ignoreLayout_ = false;
    // Negative means no override, property by property: a set width leaves the height to other
    // components.
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    // Beats the interface's default of 0, so a preferred width of 80 here wins over an Image
    // reporting 200.
    int priority_ = 1;
};

}  // namespace eng
