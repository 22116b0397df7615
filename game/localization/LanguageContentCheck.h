#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Checks that every content text a player reads has an entry for each language (English,
// Vietnamese, Russian, Spanish): the rows of the label table, the wardrobe sets' page titles
// (`_catalogNameData`), the story goals (`_textGoalData`), the speech-bubble lines (`LocalizeSO`)
// and fixed texts (`StaticTextSO`), and the interface texts written into scenes and prefabs, which
// must be re-labelled by a localised component (`UITextLanguage`, `StaticText`) or sit under a
// per-language holder (an object named EN, VI, RU or ES). Texts without a letter (numbers,
// marks), the game's name and the player's battle name tag (which the battle writes as "You")
// are the same in every language. The engine's showcase scene is not the game's and is left out.
// tools/validate-content runs it.
class LanguageContentCheck {
public:
    static constexpr int LANGUAGE_COUNT = 4;
    static constexpr const char* GAME_NAME = "Wardrobe Tales";
    static constexpr const char* LABEL_TABLE = "localization/LanguageData.txt";

    // One line per fault, naming the file, the object and the language; empty when all is there.
    static std::vector<std::string> Run(const std::filesystem::path& contentRoot);
};
