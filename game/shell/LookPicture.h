#pragma once

#include "engine/render/PixelImage.h"

#include <filesystem>
#include <optional>
#include <string>

// The player's finished look as a picture to keep: the doll's photograph glued into a diary page
// (cream card, pink paper window, washi tape) with the story's title written under it, saved as
// a PNG in the player's pictures folder under a name of its own.
class LookPicture {
public:
    static constexpr int WIDTH = 1080;
    static constexpr int HEIGHT = 1500;
    // Where the photograph goes (pixels from the top left; 2:3 like the photographs).
    static constexpr int PHOTO_X = 150, PHOTO_Y = 118, PHOTO_W = 780, PHOTO_H = 1170;
    // The box the title is written in.
    static constexpr int TITLE_X = 150, TITLE_Y = 1318, TITLE_W = 780, TITLE_H = 112;
    static constexpr const char* BACK_ART = "art/ui/picture/FrameBack.svg";
    static constexpr const char* TAPE_ART = "art/ui/picture/FrameTape.svg";
    static constexpr const char* TITLE_FONT = "Comfortaa";
    static constexpr float TITLE_SIZE = 72;
    static constexpr const char* INK = "#4A3B52";
    // File names: "Wardrobe Tales - <title>.png", then "... (2).png" and on.
    static constexpr const char* FILE_PREFIX = "Wardrobe Tales - ";

    // The framed picture, WIDTH x HEIGHT. A photograph of another shape is fitted into the
    // window; missing frame art leaves a plain cream card (logged).
    static eng::PixelImage Frame(const eng::PixelImage& photo, const std::string& title);

    struct Saved {
        std::optional<std::filesystem::path> file;  // nothing when it could not be written
        std::string error;                          // why, in the system's words
    };
    // Frames the photograph and writes it into `folder` (made if missing), never over another file.
    static Saved Save(const eng::PixelImage& photo, const std::string& title, const std::filesystem::path& folder);

    // The title made safe as part of a file name.
    static std::string FileStem(const std::string& title);
};
