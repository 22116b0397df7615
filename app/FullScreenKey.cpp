/*
 * Recognises the keys that toggle full screen and asks SDL to switch the window.
 */
#include "app/FullScreenKey.h"

#include "engine/core/Log.h"

#include <SDL_video.h>

bool IsFullScreenToggle(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN || key.repeat) return false;
    const SDL_Keycode sym = key.keysym.sym;
    return sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

void ToggleFullScreen(SDL_Window* window) {
    if (!window) return;
    // This constant includes the SDL_WINDOW_FULLSCREEN bit, so either kind of full screen counts
    // and switches back to a window.
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        eng::Log::Warning("Could not switch full screen {}: {}", full ? "off" : "on", SDL_GetError());
}
