#pragma once

#include <string>
#include <string_view>

namespace eng {

class PreferenceStore;

// The game's front to the preference store. Uses the store given to SetStore, or else one opened
// on first use as prefs.db in the data folder.
class Prefs {
public:
    // Not owned; nullptr goes back to the data folder's store.
    static void SetStore(PreferenceStore* store);
    static PreferenceStore& Store();
    // Closes the store opened in the data folder, if any (the next call opens it again).
    static void Shutdown();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool SetInt(std::string_view key, int value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Every write is already committed; kept for the game code that calls it.
    static void Save() {}
};

}  // namespace eng
