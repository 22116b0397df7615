#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

class GameApp;

// Line commands for scripted play-throughs (`--driver`), each answered with one JSON line:
// {"ok":true,...} or {"ok":false,"error":"..."}. Every input goes through the same path as a
// player's touches. Commands before the first `step` run before the first scene loads.
class Driver {
public:
    explicit Driver(GameApp& app);

    nlohmann::ordered_json Handle(const std::string& line);
    // Plays `levels` levels from wherever the game is, through the same input path as a player:
    // picks a doll when the selection is up, dresses the doll from the book, uses a makeup tool,
    // waits out the stage script and the narration, answers the reward with "no thanks", turns to
    // the next story, closes full-screen advertisements and accepts the consent dialog. Answers
    // {"ok":true,"levels":N,"level":L,"seconds":S} or {"ok":false,"error":...} naming the stage
    // where it got stuck.
    nlohmann::ordered_json Autoplay(int levels);
    // Plays the event story from the home screen to its end and back to the main diary.
    nlohmann::ordered_json AutoplayEvent();
    // Plays `battles` battles from wherever the game is, through the player's input path: the
    // home screen's battle button, the tap on the draw, a side (left and right in turn), two
    // items from the book, continue, a makeup tool, continue, the reveal, the reward ("claim"),
    // then "battle again", and after the last "back to the stories". Answers {"ok":true,
    // "battles":[{"themes":[left,right],"picked":k,"player":[..],"bot":[..],"totals":[p,b],
    // "rank":r,"templates":[..],"sides":[player x, opponent x]},...],"coins":C,"problems":[...]}
    // or {"ok":false,"error":...}; "lines" are the battle lines shown, in order. With a folder,
    // each battle's split screen and result are saved there as battleN-split.png and
    // battleN-result.png. With `stay`, the last battle is left on its result as it came up (the
    // buttons shown, a win's reward unanswered).
    nlohmann::ordered_json Battle(int battles, const std::string& screenshots = {}, bool stay = false);
    // Reads commands until `quit` or the end of input. Returns the exit code.
    int Run(std::istream& in, std::ostream& out);
    bool quitRequested() const { return quit_; }
    // Called by autoplay and battle runs with the frame's state name (FrameState) once the state
    // has settled for a moment, and again every few seconds while it lasts: a quality check can
    // look at every screen a run passes through.
    using StateWatcher = std::function<void(const std::string& state)>;
    void SetStateWatcher(StateWatcher watcher) { watcher_ = std::move(watcher); }

private:
    friend class AutoplayRun;
    friend class BattleRun;

    nlohmann::ordered_json Step(double seconds);
    void Frames(int n);
    nlohmann::ordered_json Pointer(const std::string& kind, float x, float y);
    nlohmann::ordered_json Tap(float x, float y);
    // Presses the key in one frame and lets it go in the next, as a player's keyboard does.
    nlohmann::ordered_json Key(const std::string& name);
    nlohmann::ordered_json Find(const std::string& path);
    nlohmann::ordered_json Drag(const std::string& from, const std::string& to);
    nlohmann::ordered_json Click(const std::string& path);
    nlohmann::ordered_json SetPref(const std::string& key, const std::string& value, std::optional<int> number);
    nlohmann::ordered_json Screenshot(const std::string& file);
    nlohmann::ordered_json Ads();

    GameApp& app_;
    StateWatcher watcher_;
    bool started_ = false;
    bool quit_ = false;
};
