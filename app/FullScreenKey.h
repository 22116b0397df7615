#pragma once

#include <SDL_events.h>

// F11, or Alt with Enter, switches the window between full screen and a window; a held key's
// repeats do not.
bool IsFullScreenToggle(const SDL_KeyboardEvent& key);

// Switches the window between full screen (the desktop's own resolution) and its window.
void ToggleFullScreen(SDL_Window* window);
