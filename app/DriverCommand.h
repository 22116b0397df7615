#pragma once

#include <optional>
#include <string>
#include <variant>

// One line of the test driver split into its command and checked arguments, before anything
// runs: numbers are plain decimals in range, paths are single words, and set-pref's value is the
// rest of the line.
struct DriverCommand {
    enum class Verb {
        Step,
        Down,
        Move,
        Up,
        Tap,
        TapObject,
        DragObject,
        Key,
        Click,
        Find,
        Prefs,
        SetPref,
        Ads,
        Autoplay,
        AutoplayEvent,
        Battle,
        Events,
        Log,
        Screenshot,
        Quit,
    };

    Verb verb = Verb::Quit;
    std::string word;    // the command as written ("down", "tap-object", ...)
    double seconds = 0;  // step: 0 to kMaxStepSeconds
    float x = 0, y = 0;  // down, move, up, tap: finite
    int count = 0;       // autoplay levels and battles (1 to kMaxRuns), log lines (0 or more)
    std::string
        path;  // tap-object, click, find, drag-object's FROM; the key's NAME; set-pref's KEY; the screenshot file
    std::string target;         // drag-object's TO; battle's screenshot folder (may hold spaces)
    std::string value;          // set-pref's VALUE, the rest of the line
    bool stay = false;          // battle ... stay: the last result stays on screen
    std::optional<int> number;  // set-pref's VALUE when it is a whole number, stored as an int

    static constexpr double kMaxStepSeconds = 3600;
    static constexpr int kMaxRuns = 1000;

    // The command, or the error text the driver answers with.
    static std::variant<DriverCommand, std::string> Parse(const std::string& line);
};
