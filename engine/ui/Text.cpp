/*
 * Lays out a string for the current rectangle and scale, then turns the glyphs into textured
 * quads. Setters just store values; LayoutAt compares them with the inputs of the last build and
 * rebuilds on a difference, so no setter has to invalidate anything. Drawing and the preferred
 * sizes share that one cached layout.
 */
#include "engine/ui/Text.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphTextureCache.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace eng {

void Text::SetText(std::string text) {
    if (!Utf8::IsValid(text)) {
        Log::Warning("Text '{}': the text is not valid UTF-8; bad bytes show as U+FFFD",
                     gameObject() ? gameObject()->name() : "?");
    }
    // Invalid text is stored all the same; the check only warns.
    text_ = std::move(text);
}

void Text::SetFontSize(float size) {
    if (!std::isfinite(size) || size <= 0) {
        Log::Warning("Text '{}': font size {} is not usable; keeping {}", gameObject() ? gameObject()->name() : "?",
                     size, settings_.fontSize);
        return;
    }
    settings_.fontSize = size;
}

float Text::pixelsPerUnit() const {
    const Canvas* c = canvas();
    return c ? c->PixelsPerUnitFor(*transform()) : 1.0f;
}

// The reference is to the single cached layout, so a later call with another scale or changed
// inputs rebuilds it in place.
const TextLayout& Text::LayoutAt(float ppu) {
    TextSettings s = settings_;
    if (const RectTransform* rt = rectTransform()) {
        const Rect r = rt->rect();
        s.width = r.width;
        s.height = r.height;
    }
    // A zero, negative or non-finite scale falls back to 1 before it reaches the build or the
    // comparison.
    s.pixelsPerUnit = ppu > 0 && std::isfinite(ppu) ? ppu : 1.0f;
    if (!layoutValid_ || s != layoutSettings_ || text_ != layoutText_) {
        layout_ = TextLayout::Build(text_, s);
        layoutSettings_ = s;
        layoutText_ = text_;
        layoutValid_ = true;
    }
    return layout_;
}

const TextLayout& Text::layout() { return LayoutAt(pixelsPerUnit()); }

void Text::PopulateMesh(UiMesh& mesh, float ppu) {
    const RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    const TextLayout& l = LayoutAt(ppu);
    const Rect r = rt->rect();
    GlyphTextureCache* cache = GlyphTextureCache::Current();
    if (!cache) return;
    for (const TextLayout::Glyph& g : l.glyphs()) {
        if (g.page < 0) continue;
        Color c = color_;
        // A tag alpha of 0.5 under a text alpha of 0.5 draws at 0.25.
        if (g.color) c = g.color->WithAlpha(g.color->a * color_.a);
        if (c.a <= 0) continue;
        const Font& font = *l.fonts()[static_cast<std::size_t>(g.font)];
        const Texture* tex = cache->Get(font.atlas(), g.page);
        const float x0 = r.xMin() + g.x, x1 = x0 + g.w;
        // Glyph offsets run down from the top while local y runs up: with yMax 50, g.y 10 and g.h
        // 20, the quad spans 40 down to 20. Hence v0 goes with the top corners.
        const float top = r.yMax() - g.y, bottom = top - g.h;
        mesh.AddQuad(tex, {Vector2{x0, bottom}, Vector2{x0, top}, Vector2{x1, top}, Vector2{x1, bottom}},
                     {Vector2{g.u0, g.v1}, Vector2{g.u0, g.v0}, Vector2{g.u1, g.v0}, Vector2{g.u1, g.v1}}, c);
    }
}

void Text::CalculateLayoutInputHorizontal() { preferredWidth_ = layout().preferredWidth(); }

// The layout is fetched again here, so a width changed since the horizontal pass is taken into
// account.
void Text::CalculateLayoutInputVertical() { preferredHeight_ = layout().preferredHeight(); }

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    // Visited as a copy so that changed text goes through SetText and its UTF-8 check.
    std::string t = text_;
    v("_text", t);
    if (t != text_) SetText(std::move(t));
    v("_font", settings_.fontFamily);
    float size = settings_.fontSize;
    v("_fontSize", size);
    if (size != settings_.fontSize) SetFontSize(size);
    v("_bold", settings_.bold);
    v("_alignment", settings_.alignment);
    v("_lineSpacing", settings_.lineSpacing);
    v("_richText", settings_.richText);
    v("_horizontalOverflow", settings_.horizontalOverflow);
    v("_verticalOverflow", settings_.verticalOverflow);
    v("_bestFit", settings_.bestFit);
    v("_minSize", settings_.minSize);
}

}  // namespace eng
