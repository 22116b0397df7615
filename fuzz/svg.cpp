// SVG drawings as content sprites are read: parsed for their size and pivot, tried small, then
// drawn at a modest size. Whatever the text, a sprite comes back (the placeholder for a broken
// drawing) and every picture is whole.
#include "FuzzSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgImage.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto sprite = eng::Sprite::FromSvgText(text, "fuzz.svg");
    FUZZ_CHECK(sprite != nullptr);

    const auto svg = eng::SvgImage::Parse(text, "fuzz.svg");
    if (!svg) return 0;
    FUZZ_CHECK(svg->size().x > 0 && svg->size().y > 0 && std::isfinite(svg->size().x) && std::isfinite(svg->size().y));
    if (svg->pivot()) FUZZ_CHECK(std::isfinite(svg->pivot()->x) && std::isfinite(svg->pivot()->y));
    for (const auto& [w, h] : {std::pair{48, 32}, std::pair{0, 5}, std::pair{eng::SvgImage::kMaxSide + 1, 1}}) {
        const auto image = svg->Rasterize(w, h);
        if (!image) continue;
        FUZZ_CHECK(image->width() == w && image->height() == h);
        FUZZ_CHECK(image->bytes().size() == static_cast<std::size_t>(w) * h * 4);
    }
    return 0;
}
