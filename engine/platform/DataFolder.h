#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace eng {

// The folder where the game keeps everything it writes: preferences, the event store, captured
// pictures, the log. Private to the user (0700).
class DataFolder {
public:
    // Picks the folder (the override, else $XDG_DATA_HOME/wardrobe-tales, else
    // $HOME/.local/share/wardrobe-tales) and creates it if missing. May be called again to move
    // to another folder. Failures are logged; the path is kept so later writes fail loudly.
    static void Init(std::optional<std::filesystem::path> overrideDir);

    // Absolute and normalised. Initialises from the environment on first use if Init was not called.
    static const std::filesystem::path& Path();

    // A path inside the folder. A leading '/' is the game's habit of writing folder-relative
    // paths ("/CaptureImage/CameraScreenShot3.png"); an absolute path that already lies inside
    // the folder is taken as is. Anything that ends up outside (through "..") is refused:
    // logged, and an empty path returned.
    static std::filesystem::path Resolve(std::string_view relative);

    // Where Init(std::nullopt) would put the folder, from the current environment.
    static std::filesystem::path DefaultLocation();
};

}  // namespace eng
