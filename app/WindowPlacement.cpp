/*
 * Keeps the window's rectangle as a small JSON object and decides whether it can be used again.
 * Load accepts a file only when all four numbers are integers in range, and Usable then compares
 * the rectangle with the displays present now. Either one returns nothing to ask for the default,
 * centred window.
 */
#include "app/WindowPlacement.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>

std::optional<eng::RectInt> WindowPlacement::Load(const std::filesystem::path& file) {
    const std::optional<std::string> text = eng::FileUtil::ReadFile(file);
    if (!text) return std::nullopt;
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object, so the
    // lookups below find nothing.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    auto number = [&doc](const char* key) -> std::optional<int> {
        if (!doc.is_object() || !doc.contains(key) || !doc[key].is_number_integer()) return std::nullopt;
        const auto v = doc[key].get<std::int64_t>();
        // Keeps the narrowing to int exact and the saved rectangle's sums in Usable far from
        // overflow.
        if (v < -1'000'000 || v > 1'000'000) return std::nullopt;
        return static_cast<int>(v);
    };
    const auto x = number("x"), y = number("y"), w = number("width"), h = number("height");
    if (!x || !y || !w || !h || *w < MIN_SIZE || *h < MIN_SIZE || *w > MAX_SIZE || *h > MAX_SIZE) {
        eng::Log::Warning("The saved window place in {} is not usable; the window opens centred", file.string());
        return std::nullopt;
    }
    return eng::RectInt{*x, *y, *w, *h};
}

bool WindowPlacement::Save(const std::filesystem::path& file, const eng::RectInt& window) {
    const nlohmann::ordered_json doc{{"x", window.x}, {"y", window.y}, {"width", window.w}, {"height", window.h}};
    return eng::FileUtil::WriteFileAtomic(file, doc.dump());
}

std::optional<eng::RectInt> WindowPlacement::Usable(const std::optional<eng::RectInt>& saved,
                                                    const std::vector<eng::RectInt>& displays) {
    if (!saved) return std::nullopt;
    const eng::RectInt& r = *saved;
    for (const eng::RectInt& d : displays) {
        // The overlap along x, negative when the two are apart. A window 540 wide at x 1900, on a
        // display 1920 wide at 0, gives 1920 - 1900 = 20, which is below MIN_VISIBLE.
        const int w = std::min(r.x + r.w, d.x + d.w) - std::max(r.x, d.x);
        const int h = std::min(r.y + r.h, d.y + d.h) - std::max(r.y, d.y);
        if (w >= MIN_VISIBLE && h >= MIN_VISIBLE) return r;
    }
    eng::Log::Info("The saved window place ({}, {}) is on no display now; the window opens centred", r.x, r.y);
    return std::nullopt;
}
