/*
 * Checks which SDL key events switch full screen: a first press of F11, or of Enter or keypad
 * Enter with an Alt key held.
 */
#include "app/FullScreenKey.h"

#include <gtest/gtest.h>

namespace {

// Fills in an event by hand. The defaults describe a first press without modifiers, and the fields
// not set here stay zero.
SDL_KeyboardEvent Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN, Uint8 repeat = 0) {
    SDL_KeyboardEvent e{};
    e.type = type;
    e.repeat = repeat;
    e.keysym.sym = sym;
    e.keysym.mod = mod;
    return e;
}

TEST(FullScreenKey, F11OrAltEnterSwitchesOnceAPress) {
    EXPECT_TRUE(IsFullScreenToggle(Key(SDLK_F11)));
    EXPECT_TRUE(IsFullScreenToggle(Key(SDLK_RETURN, KMOD_LALT)));
    EXPECT_TRUE(IsFullScreenToggle(Key(SDLK_KP_ENTER, KMOD_RALT)));
    EXPECT_FALSE(IsFullScreenToggle(Key(SDLK_RETURN))) << "Enter alone is the game's";
    EXPECT_FALSE(IsFullScreenToggle(Key(SDLK_F11, KMOD_NONE, SDL_KEYDOWN, 1))) << "a held key's repeat";
    EXPECT_FALSE(IsFullScreenToggle(Key(SDLK_F11, KMOD_NONE, SDL_KEYUP))) << "the release";
    EXPECT_FALSE(IsFullScreenToggle(Key(SDLK_ESCAPE, KMOD_LALT)));
}

}  // namespace
