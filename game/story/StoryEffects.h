#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <cstdint>

// The story's shader effects:
// - "S_GrayScale", a story picture. "_FillAmount" 0..1 colours the picture in from the left
//   (the rest stays a soft pencil grey); "_IsGetNewImage" 1 shows the captured stage
//   ("_CaptureTexture") in full colour instead, fitted to the picture's frame.
// - "_ScreenShot", the doll's photograph: the sprite is the paper card, and the picture under
//   "_ScreenShot" sits in the card's window ("_PhotoRect": x0, y0, x1, y1 as fractions of the
//   card from its lower left), kept in proportion and warmed a little like a print.
void RegisterStoryEffects();

namespace story_effects {

inline constexpr const char* PHOTOGRAPH_SHADER = "_ScreenShot";

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
// The grey an "S_GrayScale" picture shows where it is not coloured in yet.
Rgb GreyOf(Rgb c);

// The window of the photograph card: the inside of content/art/effects/PhotoCard.
inline constexpr eng::Vector4 kPhotoRect{0.052f, 0.1164f, 0.948f, 0.9658f};
// The print's warmth, multiplied into the photograph.
inline constexpr eng::Color kPrintTint{1.0f, 0.97f, 0.92f, 1.0f};

// A w × h picture fitted inside a box of bw × bh, centred: the fractions of the box it covers,
// as (x0, y0, x1, y1).
eng::Vector4 FitInside(float w, float h, float bw, float bh);
// A w × h picture cropped to fill a box of bw × bh, centred: the fractions of the picture that
// show, as (u0, v0, u1, v1).
eng::Vector4 CropToFill(float w, float h, float bw, float bh);

}  // namespace story_effects
