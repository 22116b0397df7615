#pragma once

#include <string>
#include <vector>

// Checks the battle content the draw can reach, the way a battle reads it: every theme record
// "ThemeData/0" up to the number of theme pictures of the draw (`_listTheme` of the Battle
// scene's `ThemeRandomize`; while the scene has none, every record from 0 on), with its
// background, outfit preview and item sets, a half set's named partner among its own theme's
// sets; and both speakers' ten battle lines with a text and a voice for every language.
// tools/validate-content runs it over the content root of `eng::Resources`.
class BattleContentCheck {
public:
    static constexpr int MIN_THEMES = 8;
    static constexpr int LANGUAGE_COUNT = 4;

    // One line per fault, naming the asset; empty when everything is there.
    static std::vector<std::string> Run();

    // The number of theme pictures of the draw, or -1 when the Battle scene lists none.
    static int ThemePictureCount();
};
