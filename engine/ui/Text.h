#pragma once

#include "engine/text/TextLayout.h"
#include "engine/text/TextSettings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

#include <string>

namespace eng {

// UTF-8 text in its rectangle, with inline <color=#RRGGBBAA>…</color> and <b>…</b> tags.
// Glyphs are rasterized at the size they cover on screen. A colour tag sets the glyphs' colour;
// the text's own alpha still multiplies it, so fading the text fades every coloured run too.
// Content: "_text", "_font" (family), "_fontSize", "_bold", "_color", "_alignment",
// "_lineSpacing", "_richText", "_horizontalOverflow" (Wrap, Overflow), "_verticalOverflow"
// (Truncate, Overflow), "_bestFit", "_minSize", "_raycastTarget".
// A text shrinks to fit its rectangle (wrapping first, down to "_minSize") unless "_bestFit" is
// false, so no label of any language leaves its box.
class Text : public Graphic, public ILayoutElement {
    ENG_TYPE(Text)
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    const std::string& font() const { return settings_.fontFamily; }
    void SetFont(std::string family) { settings_.fontFamily = std::move(family); }
    float fontSize() const { return settings_.fontSize; }
    void SetFontSize(float size);
    bool bold() const { return settings_.bold; }
    void SetBold(bool b) { settings_.bold = b; }
    TextAnchor alignment() const { return settings_.alignment; }
    void SetAlignment(TextAnchor a) { settings_.alignment = a; }
    float lineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float s) { settings_.lineSpacing = s; }
    bool supportRichText() const { return settings_.richText; }
    void SetSupportRichText(bool v) { settings_.richText = v; }
    HorizontalWrapMode horizontalOverflow() const { return settings_.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { settings_.horizontalOverflow = m; }
    VerticalWrapMode verticalOverflow() const { return settings_.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m) { settings_.verticalOverflow = m; }
    bool resizeTextForBestFit() const { return settings_.bestFit; }
    void SetResizeTextForBestFit(bool v) { settings_.bestFit = v; }
    float resizeTextMinSize() const { return settings_.minSize; }
    void SetResizeTextMinSize(float s) { settings_.minSize = s; }

    // The layout for the current rectangle and canvas scale (rebuilt when either changed).
    const TextLayout& layout();
    // Target pixels per local unit, from the canvas.
    float pixelsPerUnit() const;

    void PopulateMesh(UiMesh& mesh, float pixelsPerUnit) override;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float minWidth() const override { return 0; }
    float preferredWidth() const override { return preferredWidth_; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override { return preferredHeight_; }

    void Fields(FieldVisitor& v) override;

private:
    const TextLayout& LayoutAt(float pixelsPerUnit);

    std::string text_;
    TextSettings settings_{.bestFit = true};
    TextLayout layout_;
    std::string layoutText_;
    TextSettings layoutSettings_;
    bool layoutValid_ = false;
    float preferredWidth_ = 0;
    float preferredHeight_ = 0;
};

}  // namespace eng
