// image-diff BEFORE_DIR AFTER_DIR [THRESHOLD]
// For every PNG present in both folders: the share of pixels whose largest channel difference
// exceeds THRESHOLD (0-255, default 8), the mean and the largest channel difference, and the box
// holding the differing pixels. Pictures
// found in only one folder are listed. Exit code 1 when any picture differs past the threshold
// on more than 0.5 % of its pixels, or is missing on one side.
#include "engine/render/PixelImage.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::set<std::string> Pngs(const fs::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() == ".png") out.insert(e.path().filename().string());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: image-diff BEFORE_DIR AFTER_DIR [THRESHOLD]\n");
        return 2;
    }
    int threshold = 8;
    if (argc > 3) std::from_chars(argv[3], argv[3] + std::char_traits<char>::length(argv[3]), threshold);
    const fs::path before = argv[1], after = argv[2];
    const auto a = Pngs(before), b = Pngs(after);
    bool failed = false;
    std::printf("%-36s %10s %8s %5s  %s\n", "picture", "differing", "mean", "max", "where (pixels, from the top left)");
    for (const std::string& name : a) {
        if (!b.count(name)) {
            std::printf("%-36s only in %s\n", name.c_str(), before.string().c_str());
            failed = true;
            continue;
        }
        auto x = eng::PixelImage::LoadPNG(before / name), y = eng::PixelImage::LoadPNG(after / name);
        if (!x || !y || x->width() != y->width() || x->height() != y->height()) {
            std::printf("%-36s unreadable or of another size\n", name.c_str());
            failed = true;
            continue;
        }
        const long pixels = static_cast<long>(x->width()) * x->height();
        long differing = 0;
        int bx0 = x->width(), by0 = x->height(), bx1 = -1, by1 = -1;
        double sum = 0;
        int largest = 0;
        for (long i = 0; i < pixels; ++i) {
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(int(x->data()[i * 4 + c]) - int(y->data()[i * 4 + c]));
                worst = std::max(worst, d);
                sum += d;
            }
            largest = std::max(largest, worst);
            if (worst > threshold) {
                ++differing;
                const int px = static_cast<int>(i % x->width()), py = static_cast<int>(i / x->width());
                bx0 = std::min(bx0, px);
                by0 = std::min(by0, py);
                bx1 = std::max(bx1, px);
                by1 = std::max(by1, py);
            }
        }
        const double share = 100.0 * static_cast<double>(differing) / static_cast<double>(pixels);
        if (share > 0.5) failed = true;
        std::printf("%-36s %9.3f%% %8.3f %5d", name.c_str(), share, sum / (pixels * 4.0), largest);
        if (differing) std::printf("  in x %d-%d, y %d-%d", bx0, bx1, by0, by1);
        std::printf("\n");
    }
    for (const std::string& name : b) {
        if (!a.count(name)) {
            std::printf("%-36s only in %s\n", name.c_str(), after.string().c_str());
            failed = true;
        }
    }
    return failed ? 1 : 0;
}
