// Draws the program's icon from its SVG at the given square sizes through the engine's own
// rasterizer, as OUTDIR/<n>x<n>/apps/<name>.png (the hicolor theme's layout).
#include "engine/platform/FileUtil.h"
#include "engine/render/SvgImage.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: render-icon ICON.svg OUTDIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path svgPath = argv[1];
    const std::filesystem::path outDir = argv[2];
    const auto text = eng::FileUtil::ReadFile(svgPath);
    if (!text) {
        std::fprintf(stderr, "render-icon: cannot read %s\n", svgPath.c_str());
        return 1;
    }
    const auto svg = eng::SvgImage::Parse(*text, svgPath.string());
    if (!svg) return 1;
    // Each size is checked just before it is drawn, so with "64 abc" the 64-pixel icon has already
    // been handled when the second argument ends the run with 2.
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        int side = 0;
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), side);
        // Comparing the end pointer refuses trailing text: "64px" parses as 64 but stops at the p.
        // 16 and 1024 themselves are accepted.
        if (ec != std::errc() || end != arg.data() + arg.size() || side < 16 || side > 1024) {
            std::fprintf(stderr, "render-icon: '%s' is not a size from 16 to 1024\n", arg.c_str());
            return 2;
        }
        const auto image = svg->Rasterize(side, side);
        const std::filesystem::path dir = outDir / (arg + "x" + arg) / "apps";
        // mk keeps create_directories from throwing and is not looked at; the results of drawing
        // and saving decide failure. The PNG takes the SVG's name without its extension, so
        // app.svg gives 64x64/apps/app.png.
        std::error_code mk;
        std::filesystem::create_directories(dir, mk);
        if (!image || !image->SavePNG(dir / (svgPath.stem().string() + ".png"))) {
            std::fprintf(stderr, "render-icon: could not write the %dx%d icon under %s\n", side, side, dir.c_str());
            return 1;
        }
    }
    return 0;
}
