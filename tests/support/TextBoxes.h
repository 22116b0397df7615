#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

// An upright rectangle in world units (interface canvases are not rotated here).
struct Area {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;

    bool Empty() const { return x1 < x0 || y1 < y0; }
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    void Add(const eng::Vector3& p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bool Overlaps(const Area& o) const {
        return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    // `inner` lies inside this area with at least `margin` to spare on every side.
    bool Holds(const Area& inner, float marginX = 0, float marginY = 0) const {
        const float slack = 0.01f * std::max(Width(), Height()) / 100.0f;
        return inner.x0 >= x0 + marginX - slack && inner.x1 <= x1 - marginX + slack &&
               inner.y0 >= y0 + marginY - slack && inner.y1 <= y1 - marginY + slack;
    }
    std::string Describe() const { return fmt::format("({:.2f}, {:.2f})-({:.2f}, {:.2f})", x0, y0, x1, y1); }
};

inline Area AreaOf(const eng::RectTransform& rt) {
    Area a;
    for (const eng::Vector3& c : rt.GetWorldCorners()) a.Add(c);
    return a;
}

inline Area AreaOf(const eng::GameObject& go) {
    const auto* rt = dynamic_cast<const eng::RectTransform*>(go.transform());
    return rt ? AreaOf(*rt) : Area{};
}

// A sprite's picture in world units.
inline Area SpriteArea(const eng::SpriteRenderer& picture) {
    Area a;
    if (!picture.sprite()) return a;
    const eng::Vector2 half = picture.sprite()->size() * 0.5f;
    const eng::Transform* t = picture.transform();
    a.Add(t->TransformPoint({-half.x, -half.y, 0}));
    a.Add(t->TransformPoint({half.x, half.y, 0}));
    return a;
}

// What a text draws: each laid-out line's advance width by its line height, in world units.
inline Area InkOf(eng::Text& text) {
    Area a;
    const eng::RectTransform* rt = text.rectTransform();
    if (!rt || text.text().empty()) return a;
    const eng::TextLayout& layout = text.layout();
    const eng::Rect r = rt->rect();
    for (const eng::TextLayout::Line& line : layout.lines()) {
        if (line.glyphCount == 0 || line.width <= 0) continue;
        const float left = r.xMin() + line.x, top = r.yMax() - line.top;
        a.Add(rt->TransformPoint({left, top, 0}));
        a.Add(rt->TransformPoint({left + line.width, top - line.height, 0}));
    }
    return a;
}

// The text's glyph size on screen, in pixels, given how many pixels one of its canvas's world
// units covers.
inline float FontPixels(eng::Text& text, float pixelsPerWorldUnit) {
    const eng::RectTransform* rt = text.rectTransform();
    return rt ? text.layout().fontSizeUsed() * std::abs(rt->lossyScale().y) * pixelsPerWorldUnit : 0.0f;
}

// The shown pictures among the text's siblings and their children: the icons beside a label.
inline std::vector<eng::Image*> PicturesBeside(const eng::Text& text) {
    std::vector<eng::Image*> out;
    const eng::Transform* parent = text.transform()->parent();
    if (!parent) return out;
    for (eng::Image* image : parent->gameObject()->GetComponentsInChildren<eng::Image>()) {
        const eng::GameObject* go = image->gameObject();
        if (go == parent->gameObject() || !go->activeInHierarchy() || !image->sprite()) continue;
        if (text.transform()->IsChildOf(go->transform()) || go->transform()->IsChildOf(text.transform())) continue;
        out.push_back(image);
    }
    return out;
}

}  // namespace testsupport
