/*
 * Turns a family name and weight into a font file, and a file and pixel size into a shared Font.
 * Get goes through Resolve, which asks Match (fontconfig) on the first request for a family and
 * weight, then opens the file with Font::Open. Two caches hold the results: faces by family and
 * weight, fonts by file, synthetic bold and size. Failures are cached in both, so a missing font
 * costs one search and one round of log lines.
 */
#include "engine/text/FontLibrary.h"

#include "engine/core/Log.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>

namespace eng {

namespace {

struct FoundFace {
    std::string path;
    bool syntheticBold = false;
};

struct Cache {
    std::map<std::pair<std::string, bool>, FoundFace> faces;  // (lowercase family, bold)
    std::map<std::tuple<std::string, bool, int>, std::shared_ptr<Font>> fonts;
};

Cache& GetCache() {
    static Cache cache;
    return cache;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Asks fontconfig for the family; nothing when the best match is some other family.
std::optional<FoundFace> Match(const std::string& family, bool bold, bool acceptOtherFamily) {
    static const bool init = [] {
        if (FcInit() != FcTrue) {
            Log::Error("Text: fontconfig could not start");
            return false;
        }
        std::atexit([] { FcFini(); });  // frees fontconfig's configuration at exit
        return true;
    }();
    if (!init) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects a pattern that has been through both substitutions; they apply the
    // user's configuration and fill in unset properties.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;

    std::optional<FoundFace> found;
    bool sameFamily = false;
    FcChar8* name = nullptr;
    // fontconfig returns its nearest font even when the family is absent, so the name has to be
    // checked. A font may list several family names, and a match on one of them is enough.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (Lower(reinterpret_cast<const char*>(name)) == Lower(family)) sameFamily = true;
    }
    FcChar8* file = nullptr;
    if ((sameFamily || acceptOtherFamily) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        // Bold was asked for but the face is too light: a Regular face (80) is below DemiBold
        // (180), so the bold is synthesized. The path is copied here because `file` points into
        // `match`, destroyed just below.
        found = FoundFace{reinterpret_cast<const char*>(file), bold && weight < FC_WEIGHT_DEMIBOLD};
    }
    FcPatternDestroy(match);
    return found;
}

// Tries the family, then the default family, then whatever fontconfig offers. The result is stored
// under the requested name, so the fallback warning comes once per family and weight. Returned
// pointers stay valid, since map nodes do not move and nothing erases faces.
const FoundFace* Resolve(std::string_view family, bool bold) {
    Cache& cache = GetCache();
    const std::string key = Lower(family.empty() ? FontLibrary::kDefaultFamily : family);
    auto it = cache.faces.find({key, bold});
    if (it != cache.faces.end()) return it->second.path.empty() ? nullptr : &it->second;

    std::optional<FoundFace> face =
        Match(std::string(family.empty() ? FontLibrary::kDefaultFamily : family), bold, false);
    if (!face) {
        Log::Warning("Text: font family '{}' is not installed; using {}", family, FontLibrary::kDefaultFamily);
        face = Match(std::string(FontLibrary::kDefaultFamily), bold, false);
    }
    if (!face) face = Match(std::string(FontLibrary::kDefaultFamily), bold, true);
    if (!face) {
        Log::Error("Text: no font can be found (is fontconfig set up and DejaVu installed?)");
        // An empty path marks the failure; later lookups find it and return null without searching
        // again.
        face = FoundFace{};
    }
    auto inserted = cache.faces.emplace(std::pair{key, bold}, *face).first;
    return inserted->second.path.empty() ? nullptr : &inserted->second;
}

}  // namespace

std::string FontLibrary::Find(std::string_view family, bool bold) {
    const FoundFace* f = Resolve(family, bold);
    return f ? f->path : std::string();
}

std::shared_ptr<Font> FontLibrary::Get(std::string_view family, bool bold, int pixelSize) {
    if (pixelSize < 1 || pixelSize > kMaxPixelSize) {
        const int clamped = std::clamp(pixelSize, 1, kMaxPixelSize);
        Log::Warning("Text: font size {} px is out of range; using {}", pixelSize, clamped);
        pixelSize = clamped;
    }
    const FoundFace* face = Resolve(family, bold);
    if (!face) return nullptr;
    Cache& cache = GetCache();
    // Keyed by file rather than family, so two families that fall back to the same face share one
    // Font.
    const auto key = std::tuple{face->path, face->syntheticBold, pixelSize};
    auto it = cache.fonts.find(key);
    if (it != cache.fonts.end()) return it->second;
    std::shared_ptr<Font> font = Font::Open(face->path, pixelSize, face->syntheticBold);
    // A file that cannot be opened stays a null entry, so it is reported once.
    cache.fonts.emplace(key, font);
    return font;
}

// Fonts still held by callers live on through their shared_ptr. Null entries go too, so a file
// that failed to open is tried again; resolved faces are kept.
void FontLibrary::Clear() { GetCache().fonts.clear(); }

}  // namespace eng
