#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// Glyph bitmaps packed into pages of coverage (one byte a pixel; the page's texture is white with
// this coverage as alpha) so a text draws from a few textures. Pages only grow; each change bumps
// the page's version so its texture is refreshed.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 512;
    static constexpr int kPadding = 1;

    struct Page {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> coverage;  // width * height, rows from the top
        std::uint64_t version = 0;
        // Shelf packing state.
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
    };

    struct Location {
        int page = -1;
        int x = 0, y = 0;
    };

    // Copies a coverage bitmap (w * h bytes, rows from the top) into a page.
    Location Insert(int w, int h, const std::uint8_t* coverage);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const Page& page(int i) const { return pages_[static_cast<std::size_t>(i)]; }
    // Unique among atlases alive now and before; lets texture caches key on it.
    std::uint64_t id() const { return id_; }

    GlyphAtlas();

private:
    bool Fit(Page& p, int w, int h, int& x, int& y);
    std::vector<Page> pages_;
    std::uint64_t id_;
};

}  // namespace eng
