// PNG decoding, as photographs from the data folder and pictures from content are read: the size
// limit holds before any pixel is decoded, and a picture that decodes is whole.
#include "FuzzSupport.h"
#include "engine/render/PixelImage.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto header = eng::PixelImage::PngHeaderSize(bytes);
    const auto image = eng::PixelImage::DecodePNG(bytes);
    if (!image) return 0;
    FUZZ_CHECK(header.has_value());
    FUZZ_CHECK(header->first == static_cast<std::uint32_t>(image->width()));
    FUZZ_CHECK(header->second == static_cast<std::uint32_t>(image->height()));
    FUZZ_CHECK(image->width() > 0 && image->height() > 0);
    FUZZ_CHECK(image->width() <= eng::PixelImage::kMaxPngSide && image->height() <= eng::PixelImage::kMaxPngSide);
    FUZZ_CHECK(static_cast<long long>(image->width()) * image->height() <= eng::PixelImage::kMaxPngPixels);
    FUZZ_CHECK(image->bytes().size() == static_cast<std::size_t>(image->width()) * image->height() * 4);
    // Our own encoding of it reads back the same.
    const auto again = eng::PixelImage::DecodePNG(image->EncodePNG());
    FUZZ_CHECK(again && *again == *image);
    return 0;
}
