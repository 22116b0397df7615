#pragma once

namespace eng {

// Registers the rendering components and records for content, and the .svg / .png loaders
// (as Sprite and as Texture) with Resources. Safe to call more than once.
void RegisterRenderTypes();

}  // namespace eng
