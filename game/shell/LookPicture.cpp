/*
 * Composes a framed card from a photo and a title and saves it as a PNG. Frame paints in a fixed
 * order: background, photo, tape, title, each over what is already there. Pixels are
 * straight-alpha RGBA bytes, and photo, tape and title all blend through Over. Save encodes the
 * card, takes a file name from FileStem and returns either the written path or an error text.
 */
#include "game/shell/LookPicture.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"
#include "engine/render/SvgImage.h"
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Source over destination, both straight alpha.
void Over(std::uint8_t* d, float r, float g, float b, float a) {
    // Leaving early for a clear source also keeps oa above zero, which mix divides by.
    if (a <= 0) return;
    const float da = d[3] / 255.0f;
    // White at alpha 0.5 over opaque black gives oa = 1 and a channel of 0.5, stored as 128. Over
    // a fully clear pixel the source colour comes out unchanged.
    const float oa = a + da * (1 - a);
    auto mix = [&](std::uint8_t dc, float sc) {
        const float v = (sc * a + dc / 255.0f * da * (1 - a)) / oa;
        return static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
    };
    d[0] = mix(d[0], r);
    d[1] = mix(d[1], g);
    d[2] = mix(d[2], b);
    d[3] = static_cast<std::uint8_t>(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
}

// `src` drawn over `dst` into the rectangle, sampled bilinearly.
void Draw(eng::PixelImage& dst, const eng::PixelImage& src, int x0, int y0, int w, int h) {
    // A zero size would divide by zero in the two ratios below, which are source pixels per target
    // pixel.
    if (src.empty() || w <= 0 || h <= 0) return;
    const float sx = static_cast<float>(src.width()) / static_cast<float>(w);
    const float sy = static_cast<float>(src.height()) / static_cast<float>(h);
    const std::uint8_t* s = src.data();
    // Coordinates past the border repeat the edge pixel, so the 2x2 sampling below needs no
    // special case there.
    auto at = [&](int x, int y, int c) {
        x = std::clamp(x, 0, src.width() - 1);
        y = std::clamp(y, 0, src.height() - 1);
        return s[(static_cast<std::size_t>(y) * src.width() + x) * 4 + c] / 255.0f;
    };
    // The loops are clipped to dst, but sampling still counts from y0 and x0, so a rectangle
    // partly off the canvas is cut rather than squeezed.
    for (int y = std::max(0, y0); y < std::min(dst.height(), y0 + h); ++y) {
        const float fy = (static_cast<float>(y - y0) + 0.5f) * sy - 0.5f;
        const int iy = static_cast<int>(std::floor(fy));
        const float ty = fy - static_cast<float>(iy);
        for (int x = std::max(0, x0); x < std::min(dst.width(), x0 + w); ++x) {
            // Maps pixel centre to pixel centre. Enlarging 100 pixels to 200 gives sx = 0.5, so
            // the first column lands at -0.25: ix = -1 and tx = 0.75. floor is needed here, as a
            // plain cast would give 0 and a negative weight.
            const float fx = (static_cast<float>(x - x0) + 0.5f) * sx - 0.5f;
            const int ix = static_cast<int>(std::floor(fx));
            const float tx = fx - static_cast<float>(ix);
            float c[4];
            float alpha = 0;
            for (int k = 0; k < 4; ++k) c[k] = 0;
            // Premultiplied while filtering, so clear pixels do not darken the edges.
            for (int j = 0; j < 2; ++j) {
                for (int i = 0; i < 2; ++i) {
                    const float wgt = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
                    const float a = at(ix + i, iy + j, 3) * wgt;
                    for (int k = 0; k < 3; ++k) c[k] += at(ix + i, iy + j, k) * a;
                    alpha += a;
                }
            }
            // Nothing to draw, and the division below would be by zero. Dividing by alpha returns
            // the sums to the straight colour Over expects.
            if (alpha <= 0) continue;
            Over(dst.data() + (static_cast<std::size_t>(y) * dst.width() + x) * 4, c[0] / alpha, c[1] / alpha,
                 c[2] / alpha, alpha);
        }
    }
}

// Gives nullopt when the art is missing, does not parse or does not rasterize. Frame then uses a
// plain card for the background and leaves the tape out.
std::optional<eng::PixelImage> Art(const char* path, int w, int h) {
    const auto text = eng::Resources::ReadText(path);
    if (!text) {
        eng::Log::Error("TW Error: the picture frame art {} is missing; the picture gets a plain card", path);
        return std::nullopt;
    }
    const auto svg = eng::SvgImage::Parse(*text, path);
    return svg ? svg->Rasterize(w, h) : std::nullopt;
}

// The title in ink, centred in its box, shrunk to fit one or two lines.
void WriteTitle(eng::PixelImage& out, const std::string& title) {
    eng::TextSettings settings;
    settings.fontFamily = LookPicture::TITLE_FONT;
    settings.bold = true;
    settings.fontSize = LookPicture::TITLE_SIZE;
    settings.alignment = eng::TextAnchor::MiddleCenter;
    settings.bestFit = true;
    settings.minSize = 28;
    // Markup typed into a title is drawn as ordinary characters.
    settings.richText = false;
    settings.width = LookPicture::TITLE_W;
    settings.height = LookPicture::TITLE_H;
    const eng::TextLayout layout = eng::TextLayout::Build(title, settings);
    const eng::Color ink = eng::Color::FromHex(LookPicture::INK).value_or(eng::Color(0.29f, 0.23f, 0.32f));
    for (const eng::TextLayout::Glyph& g : layout.glyphs()) {
        // A glyph without an atlas page has no coverage to copy.
        if (g.page < 0) continue;
        const auto& font = layout.fonts()[static_cast<std::size_t>(g.font)];
        const auto& page = font->atlas().page(g.page);
        // Atlas coordinates are fractions of the page: u0 = 0.25 on a page 1024 wide starts at
        // column 256. The glyph is then copied one to one, without scaling.
        const int u0 = static_cast<int>(std::lround(g.u0 * static_cast<float>(page.width)));
        const int v0 = static_cast<int>(std::lround(g.v0 * static_cast<float>(page.height)));
        const int gw = static_cast<int>(std::lround(g.w)), gh = static_cast<int>(std::lround(g.h));
        const int ox = LookPicture::TITLE_X + static_cast<int>(std::lround(g.x));
        const int oy = LookPicture::TITLE_Y + static_cast<int>(std::lround(g.y));
        for (int y = 0; y < gh; ++y) {
            for (int x = 0; x < gw; ++x) {
                const int px = ox + x, py = oy + y, ax = u0 + x, ay = v0 + y;
                // Clipped pixel by pixel, so a glyph that crosses the card's edge loses only the
                // part outside.
                if (px < 0 || py < 0 || px >= out.width() || py >= out.height() || ax >= page.width ||
                    ay >= page.height)
                    continue;
                const std::size_t i = static_cast<std::size_t>(ay) * page.width + ax;
                // Coverage acts as alpha, which keeps the letters' edges smooth over the
                // background.
                const float coverage = page.coverage[i] / 255.0f;
                Over(out.data() + (static_cast<std::size_t>(py) * out.width() + px) * 4, ink.r, ink.g, ink.b,
                     coverage * ink.a);
            }
        }
    }
}

}  // namespace

eng::PixelImage LookPicture::Frame(const eng::PixelImage& photo, const std::string& title) {
    eng::PixelImage out =
        Art(BACK_ART, WIDTH, HEIGHT).value_or(eng::PixelImage(WIDTH, HEIGHT, eng::Color::FromBytes(0xFF, 0xF6, 0xE9)));
    if (!photo.empty()) {
        // Fitted into the window, centred, its shape kept.
        const float s = std::min(static_cast<float>(PHOTO_W) / static_cast<float>(photo.width()),
                                 static_cast<float>(PHOTO_H) / static_cast<float>(photo.height()));
        // The smaller ratio wins. In an 800x600 window, a 1600x900 photo gets s = 0.5 and becomes
        // 800x450, set 75 pixels down. A photo smaller than the window is enlarged.
        const int w = static_cast<int>(std::lround(static_cast<float>(photo.width()) * s));
        const int h = static_cast<int>(std::lround(static_cast<float>(photo.height()) * s));
        Draw(out, photo, PHOTO_X + (PHOTO_W - w) / 2, PHOTO_Y + (PHOTO_H - h) / 2, w, h);
    }
    // Drawn after the photo so the tape lies on top of it.
    if (auto tape = Art(TAPE_ART, WIDTH, HEIGHT)) Draw(out, *tape, 0, 0, WIDTH, HEIGHT);
    WriteTitle(out, title);
    return out;
}

// Turns a title into a file name without extension: "My: Look?" becomes "My  Look" after the
// prefix, each replaced character leaving one space.
std::string LookPicture::FileStem(const std::string& title) {
    std::string safe;
    for (const char c : title) {
        const auto u = static_cast<unsigned char>(c);
        // Letters of every script (UTF-8 bytes above 127) stay; separators and controls do not.
        if (u < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|')
            safe += ' ';
        else
            safe += c;
    }
    // Dots and spaces go from both ends only. A title made of nothing else, such as "...", ends up
    // empty and takes the fallback name.
    const auto b = safe.find_first_not_of(" .");
    const auto e = safe.find_last_not_of(" .");
    safe = b == std::string::npos ? std::string() : safe.substr(b, e - b + 1);
    // The limit counts bytes, before the prefix is added. If a three-byte letter starts at byte
    // 119, byte 120 is a continuation byte, so the cut moves back to 119 and the whole letter is
    // dropped.
    if (safe.size() > 120) {
        std::size_t cut = 120;
        while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) --cut;  // not inside a letter
        safe.resize(cut);
    }
    return std::string(FILE_PREFIX) + (safe.empty() ? std::string("my look") : safe);
}

// On failure file stays empty and error holds the reason. A failed encoding returns before the
// folder is touched.
LookPicture::Saved LookPicture::Save(const eng::PixelImage& photo, const std::string& title,
                                     const std::filesystem::path& folder) {
    Saved saved;
    const std::vector<std::uint8_t> png = Frame(photo, title).EncodePNG();
    if (png.empty()) {
        saved.error = "the picture could not be encoded";
        return saved;
    }
    saved.file = eng::FileUtil::WriteNewFileAtomic(
        folder, FileStem(title), ".png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
        saved.error);
    if (saved.file)
        eng::Log::Info("The picture of the look was saved to {}", saved.file->string());
    else
        eng::Log::Error("TW Error: the picture could not be saved in {}: {}", folder.string(), saved.error);
    return saved;
}
