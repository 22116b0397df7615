#pragma once

#include "engine/render/RectInt.h"

#include <filesystem>
#include <optional>
#include <vector>

// Where and how large the game's window was when it last closed, kept in the data folder so the
// next run opens it there again.
struct WindowPlacement {
    static constexpr const char* FILE_NAME = "window.json";
    // Sizes the command line accepts too.
    static constexpr int MIN_SIZE = 64;
    static constexpr int MAX_SIZE = 8192;
    // A window is on a display when at least this much of it, each way, lies on that display.
    static constexpr int MIN_VISIBLE = 64;

    // The saved rectangle (position of the window's top left, size of its inside), or nothing
    // when there is no file; a file that cannot be read, or holds a size out of range, is logged
    // and gives nothing.
    static std::optional<eng::RectInt> Load(const std::filesystem::path& file);
    // Written whole through a temporary file; false (logged) on failure.
    static bool Save(const std::filesystem::path& file, const eng::RectInt& window);

    // The saved rectangle when enough of it lies on one of the displays; otherwise nothing, and
    // the window opens centred at its default size.
    static std::optional<eng::RectInt> Usable(const std::optional<eng::RectInt>& saved,
                                              const std::vector<eng::RectInt>& displays);
};
