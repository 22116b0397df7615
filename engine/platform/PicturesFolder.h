#pragma once

#include <filesystem>

namespace eng {

// The player's own pictures folder, where pictures the player asks to keep go: XDG_PICTURES_DIR
// from the environment, else the one named in the desktop's user-dirs.dirs
// ($XDG_CONFIG_HOME or ~/.config), else ~/Pictures. "$HOME" in either is the home folder.
class PicturesFolder {
public:
    static std::filesystem::path Path();
};

}  // namespace eng
