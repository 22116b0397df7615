#pragma once

#include "engine/core/Math.h"

#include <vector>

// The battle's shader effects:
// - "Battle/DiagonalSplit", one half of the split screen. "_Percent" 0..1 moves the diagonal
//   dividing line from the left edge to the right one; "_Side" 0 keeps the part left of the
//   line (the left half fills the screen at 1), 1 the part right of it (the right half fills it
//   at 0). "_Thickness" is the width of the dividing line drawn on the kept side, as a fraction
//   of the picture's width, in "_LineColor" (white by default).
// - "Battle/ReelBlur", a picture on a spinning reel. "_BlurAmount" 0 sharp to 1 smeared along
//   the reel's direction (vertical).
void RegisterBattleEffects();

namespace battle_effects {

inline constexpr const char* SPLIT_SHADER = "Battle/DiagonalSplit";
inline constexpr const char* BLUR_SHADER = "Battle/ReelBlur";
inline constexpr const char* PERCENT = "_Percent";
inline constexpr const char* THICKNESS = "_Thickness";
inline constexpr const char* SIDE = "_Side";
inline constexpr const char* LINE_COLOR = "_LineColor";
inline constexpr const char* BLUR_AMOUNT = "_BlurAmount";

// How far the line leans: across the picture's height it moves this much of its width.
inline constexpr float SLANT = 0.35f;
// The strongest blur, as a fraction of the picture's height (box radius).
inline constexpr float MAX_BLUR = 0.08f;
// Blur steps between sharp and fully blurred (each made once and kept).
inline constexpr int BLUR_STEPS = 8;

// Where the dividing line crosses height t (0 bottom, 1 top), as a fraction of the width.
float SplitEdge(float percent, float t);

// The kept part of the unit square, (s, t) fractions from its lower left, as a convex polygon
// (empty when nothing is kept).
std::vector<eng::Vector2> KeptPart(float percent, int side);
// The dividing line's band on the kept side, clipped to the unit square.
std::vector<eng::Vector2> LineBand(float percent, int side, float thickness);

// Vertical box blur radius in pixels of a picture `height` pixels high.
int BlurRadius(float amount, int height);

}  // namespace battle_effects
