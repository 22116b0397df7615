/*
 * Packs glyph coverage into square pages, left to right on shelves stacked downwards. Insert tries
 * only the newest page and starts another when Fit fails, so page indices already handed out stay
 * valid.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
std::atomic<std::uint64_t> g_nextAtlasId{1};
}

GlyphAtlas::GlyphAtlas() : id_(g_nextAtlasId++) {}

bool GlyphAtlas::Fit(Page& p, int w, int h, int& x, int& y) {
    // Padding follows each glyph: 10 px wide at x 1 covers columns 1 to 10, leaves 11 empty, and
    // the next starts at 12.
    const int pw = w + kPadding;
    const int ph = h + kPadding;
    // The row is full, so a new shelf opens below the tallest glyph of this one.
    if (p.shelfX + pw > p.width) {
        p.shelfY += p.shelfHeight;
        p.shelfX = kPadding;
        p.shelfHeight = 0;
    }
    if (p.shelfX + pw > p.width || p.shelfY + ph > p.height) return false;
    x = p.shelfX;
    y = p.shelfY;
    p.shelfX += pw;
    p.shelfHeight = std::max(p.shelfHeight, ph);
    return true;
}

GlyphAtlas::Location GlyphAtlas::Insert(int w, int h, const std::uint8_t* coverage) {
    Location loc;
    if (w <= 0 || h <= 0) return loc;
    int x = 0, y = 0;
    int index = -1;
    if (!pages_.empty() && Fit(pages_.back(), w, h, x, y)) {
        index = static_cast<int>(pages_.size()) - 1;
    } else {
        Page p;
        // Doubles until the bitmap and its padding fit: 600 px needs 602, giving a side of 1024.
        // The Fit below therefore succeeds.
        int side = kPageSize;
        while (side < std::max(w, h) + 2 * kPadding) side *= 2;
        p.width = p.height = side;
        p.coverage.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
        p.shelfX = kPadding;
        p.shelfY = kPadding;
        pages_.push_back(std::move(p));
        index = static_cast<int>(pages_.size()) - 1;
        Fit(pages_.back(), w, h, x, y);
    }
    Page& p = pages_[static_cast<std::size_t>(index)];
    for (int row = 0; row < h; ++row) {
        std::uint8_t* dst = &p.coverage[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(p.width) +
                                        static_cast<std::size_t>(x)];
        std::copy_n(coverage + static_cast<std::size_t>(row) * static_cast<std::size_t>(w), w, dst);
    }
    ++p.version;
    loc.page = index;
    loc.x = x;
    loc.y = y;
    return loc;
}

}  // namespace eng
