/*
 * Runs the game from text commands and answers them with JSON, one line each. Run reads a line,
 * Handle parses and dispatches it, and the handlers inject input events and advance frames through
 * the app. AutoplayRun builds on the same primitives: it repeatedly looks at the game's state,
 * picks one action and presses at the screen point of the object involved. BattleRun inherits that
 * loop and the answers to overlays, dressing and makeup, and replaces the decision step. Both
 * count down a budget of game seconds and tolerate a limited number of failed attempts.
 */
#include "app/Driver.h"

#include "app/DriverCommand.h"
#include "app/FrameState.h"
#include "app/GameApp.h"
#include "app/ObjectPath.h"
#include "app/ScreenPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleResultUI.h"
#include "game/battle/BattleUI.h"
#include "game/battle/BgSplit.h"
#include "game/battle/BotOutfitController.h"
#include "game/battle/ThemeDataSO.h"
#include "game/battle/ThemeRandomize.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/MkCheeks.h"
#include "game/dressup/MkEyes.h"
#include "game/dressup/MkLips.h"
#include "game/dressup/ModelController.h"
#include "game/shell/Popup.h"
#include "game/shell/RewardView.h"
#include "game/shell/StoryComplete.h"
#include "game/shell/UIManager.h"
#include "game/story/BookController.h"
#include "game/story/GameController.h"
#include "game/story/PaperTear.h"
#include "game/story/SelectModel.h"
#include "sdk/KitStartup.h"
#include "sdk/services/AdNetwork.h"
#include "sdk/services/ConsentService.h"
#include "sdk/services/KitServices.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>
#include <set>
#include <variant>
#include <vector>

using json = nlohmann::ordered_json;

namespace {

// Answers share this shape: a boolean `ok`, joined by an `error` text on failure. The ordered JSON
// type keeps keys in insertion order, so `ok` comes first.
json Ok() { return json{{"ok", true}}; }
json Fail(std::string error) { return json{{"ok", false}, {"error", std::move(error)}}; }

constexpr int kDragFrames = 12;

}  // namespace

Driver::Driver(GameApp& app) : app_(app) {}

// May run fewer than `n` frames, since it stops once the engine has been asked to quit, and the
// caller is not told. started_ tells an autoplay run that it need not run a first frame itself.
void Driver::Frames(int n) {
    for (int i = 0; i < n && !app_.engine().quitRequested(); ++i) app_.Frame();
    started_ = true;
}

json Driver::Step(double seconds) {
    const double dt = app_.options().fixedDt.value_or(1.0 / 60.0);
    // Rounds up to whole frames: at 1/60 s, 0.51 s is 30.6 frames and becomes 31. The 1e-9 keeps a
    // quotient a hair above 30 from turning into 31. The minimum of one makes Step(0) mean a
    // single frame, which Tap, Key and Drag rely on to end their gesture.
    Frames(std::max(1, static_cast<int>(std::ceil(seconds / dt - 1e-9))));
    const auto& t = app_.engine().time();
    return json{{"ok", true}, {"time", t.time}, {"unscaledTime", t.unscaledTime}, {"frame", t.frameCount}};
}

// Injects the event without running a frame, so the caller has to advance the game afterwards. Any
// kind other than "down" or "up" counts as a move.
json Driver::Pointer(const std::string& kind, float x, float y) {
    eng::PointerEvent e;
    e.type = kind == "down" ? eng::PointerEvent::Down : kind == "up" ? eng::PointerEvent::Up : eng::PointerEvent::Move;
    e.screenPos = {x, y};
    app_.engine().Service<eng::InputSystem>().InjectPointer(e);
    return Ok();
}

json Driver::Tap(float x, float y) {
    Pointer("down", x, y);
    // Puts press and release into different frames. Step(0) then runs one more after the release
    // and supplies the answer with the time.
    Frames(1);
    Pointer("up", x, y);
    return Step(0);
}

json Driver::Key(const std::string& name) {
    std::optional<eng::KeyCode> key;
    // Starts at 1, leaving out the enumerator with value 0, and ends at the first match.
    for (int i = 1; i < static_cast<int>(eng::KeyCode::Count) && !key; ++i) {
        const std::string_view known = eng::KeyCodeName(static_cast<eng::KeyCode>(i));
        // With both ends given, std::equal also compares the lengths, so "a" does not match
        // "alpha0". The casts are needed because std::tolower is undefined for negative char
        // values.
        if (std::equal(known.begin(), known.end(), name.begin(), name.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            key = static_cast<eng::KeyCode>(i);
    }
    if (!key) return Fail("no key '" + name + "' (escape, space, return, a to z, alpha0 to alpha9...)");
    eng::InputSystem& input = app_.engine().Service<eng::InputSystem>();
    input.InjectKey(*key, true);
    Frames(1);
    input.InjectKey(*key, false);
    return Step(0);
}

json Driver::Find(const std::string& path) {
    std::string error;
    eng::GameObject* go = ObjectPath::Resolve(path, &error);
    if (!go) return Fail(error);
    const eng::Vector3 w = go->transform()->position();
    json components = json::array();
    for (const auto& c : go->components()) {
        // A component already marked destroyed may still be in the object's list, so it is
        // filtered out of the answer.
        if (!c->IsDestroyed()) components.push_back(std::string(c->TypeName()));
    }
    json out{{"ok", true},
             {"name", go->name()},
             {"active", go->activeInHierarchy()},
             {"activeSelf", go->activeSelf()},
             {"layer", go->layer()},
             {"world", {w.x, w.y, w.z}},
             {"components", components}};
    // An object that no camera shows is still found: the answer stays ok and only `screen` is
    // null.
    if (auto s = ScreenPoint::Of(*go))
        out["screen"] = {s->x, s->y};
    else
        out["screen"] = nullptr;
    return out;
}

// Every check comes before the first pointer event, so a refused drag leaves no finger down. Both
// screen points are taken once at the start; a target that moves during the drag is not followed.
json Driver::Drag(const std::string& from, const std::string& to) {
    std::string error;
    eng::GameObject* a = ObjectPath::Resolve(from, &error);
    if (!a) return Fail(error);
    eng::GameObject* b = ObjectPath::Resolve(to, &error);
    if (!b) return Fail(error);
    if (!a->activeInHierarchy()) return Fail(from + " is not active");
    if (!b->activeInHierarchy()) return Fail(to + " is not active");
    auto p = ScreenPoint::Of(*a);
    auto q = ScreenPoint::Of(*b);
    if (!p || !q) return Fail("no camera shows " + std::string(!p ? from : to));
    Pointer("down", p->x, p->y);
    Frames(1);
    // Starts at 1 and includes the last step, so the finger is exactly on the target for a frame
    // before it lifts. From x 100 to x 220 the moves go 110, 120 and so on up to 220.
    for (int i = 1; i <= kDragFrames; ++i) {
        const float t = static_cast<float>(i) / kDragFrames;
        Pointer("move", p->x + (q->x - p->x) * t, p->y + (q->y - p->y) * t);
        Frames(1);
    }
    Pointer("up", q->x, q->y);
    return Step(0);
}

// Presses at the object's screen point instead of calling its listeners, so the press takes the
// same way through the input system as a player's.
json Driver::Click(const std::string& path) {
    std::string error;
    eng::GameObject* go = ObjectPath::Resolve(path, &error);
    if (!go) return Fail(error);
    if (!go->activeInHierarchy()) return Fail(path + " is not active");
    auto s = ScreenPoint::Of(*go);
    if (!s) return Fail("no camera or canvas shows " + path);
    return Tap(s->x, s->y);
}

json Driver::SetPref(const std::string& key, const std::string& value, std::optional<int> number) {
    // The presence of `number` decides the stored type; `value` is ignored in that case.
    const bool ok = number ? app_.prefs().SetInt(key, *number) : app_.prefs().SetString(key, value);
    return ok ? Ok() : Fail("the preference store refused the write");
}

json Driver::Screenshot(const std::string& file) {
    if (file.empty()) return Fail("screenshot needs a file name");
    const eng::PixelImage image = app_.engine().Service<eng::RenderPipeline>().CaptureScreen();
    // A width of zero is how a capture without a graphics device shows itself, so it is tested
    // before a file is written.
    if (image.width() == 0) return Fail("nothing to capture: no graphics device");
    if (!image.SavePNG(file)) return Fail("could not write " + file);
    return json{{"ok", true}, {"file", file}, {"width", image.width()}, {"height", image.height()}};
}

// What the local ad network and the consent service have on screen.
json Driver::Ads() {
    TallowindSDK::services::KitServices* kit = TallowindSDK::KitStartup::Services();
    // The network is reached only through the kit, so once it is known to exist, `kit` is not null
    // either and is used below without another test.
    TallowindSDK::services::AdNetwork* network = kit ? kit->adNetwork() : nullptr;
    if (!network) return Fail("the ad network is not running");
    using TallowindSDK::services::AdFormat;
    json out{{"ok", true}};
    if (auto format = network->FullScreenFormat()) {
        out["fullScreen"] = {{"format", std::string(TallowindSDK::services::AdFormatName(*format))},
                             {"unit", network->FullScreenUnit()},
                             {"secondsLeft", network->RewardedSecondsLeft()}};
    } else {
        out["fullScreen"] = nullptr;
    }
    // Each becomes true if at least one view of its kind is visible. Every format other than MRec
    // counts as a banner here.
    bool banner = false, mrec = false;
    json views = json::array();
    for (const auto& v : network->Views()) {
        (v.format == AdFormat::MRec ? mrec : banner) |= v.visible;
        views.push_back({{"unit", v.unit},
                         {"format", std::string(TallowindSDK::services::AdFormatName(v.format))},
                         {"visible", v.visible},
                         {"x", v.x},
                         {"y", v.y},
                         {"width", v.width},
                         {"height", v.height}});
    }
    out["bannerVisible"] = banner;
    out["mrecVisible"] = mrec;
    out["views"] = views;
    if (auto* consent = kit->consent()) {
        // Indexed by the numeric value of the consent status, so the texts must stand in the order
        // of its enumerators, and a new status needs an entry.
        static constexpr const char* kStatus[] = {"Unknown", "NotRequired", "Required", "Obtained"};
        out["consent"] = {{"formShowing", consent->IsFormShowing()},
                          {"status", kStatus[static_cast<int>(consent->Status())]},
                          {"canRequestAds", consent->CanRequestAds()}};
    }
    return out;
}

json Driver::Handle(const std::string& line) {
    std::variant<DriverCommand, std::string> parsed = DriverCommand::Parse(line);
    if (const std::string* error = std::get_if<std::string>(&parsed)) return Fail(*error);
    const DriverCommand& c = std::get<DriverCommand>(parsed);
    using Verb = DriverCommand::Verb;
    switch (c.verb) {
        case Verb::Step: return Step(c.seconds);
        // The three share one handler; the command's own word says which kind of event it is.
        case Verb::Down:
        case Verb::Move:
        case Verb::Up: return Pointer(c.word, c.x, c.y);
        case Verb::Tap: return Tap(c.x, c.y);
        case Verb::TapObject: {
            std::string error;
            eng::GameObject* go = ObjectPath::Resolve(c.path, &error);
            if (!go) return Fail(error);
            if (!go->activeInHierarchy()) return Fail(c.path + " is not active");
            auto s = ScreenPoint::Of(*go);
            if (!s) return Fail("no camera shows " + c.path);
            return Tap(s->x, s->y);
        }
        case Verb::DragObject: return Drag(c.path, c.target);
        case Verb::Key: return Key(c.path);
        case Verb::Click: return Click(c.path);
        case Verb::Find: return Find(c.path);
        case Verb::Prefs: return json{{"ok", true}, {"prefs", app_.prefs().ToJson()}};
        case Verb::SetPref: return SetPref(c.path, c.value, c.number);
        case Verb::Ads: return Ads();
        case Verb::AutoplayEvent: return AutoplayEvent();
        case Verb::Autoplay: return Autoplay(c.count);
        case Verb::Battle: return Battle(c.count, c.target, c.stay);
        case Verb::Events: return json{{"ok", true}, {"events", TallowindSDK::KitStartup::EventsJson()}};
        case Verb::Log: return json{{"ok", true}, {"lines", eng::Log::Recent(static_cast<std::size_t>(c.count))}};
        case Verb::Screenshot: return Screenshot(c.path);
        // Only sets a flag, so this command still gets its answer before Run leaves its loop.
        case Verb::Quit: quit_ = true; return Ok();
    }
    return Fail("unknown command '" + c.word + "'");
}

int Driver::Run(std::istream& in, std::ostream& out) {
    // The stop conditions come before std::getline, so no further line is taken from the input
    // once an end has been asked for.
    for (std::string line; !quit_ && !GameApp::StopRequested() && std::getline(in, line);) {
        // Input with Windows line ends leaves a carriage return that std::getline does not remove.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        json answer;
        try {
            answer = Handle(line);
        } catch (const std::exception& e) {
            // An exception from one command becomes its answer, and the session goes on with the
            // next line.
            answer = Fail(std::string("internal error: ") + e.what());
        }
        // Without an indent the answer fits on one line, so a reader can pair lines with commands.
        // Invalid UTF-8 is replaced, because the default handler would throw here, outside the try
        // block. std::endl flushes, so a waiting reader gets the answer at once.
        out << answer.dump(-1, ' ', false, json::error_handler_t::replace) << std::endl;
        // Tested after the answer is written, so the command that made the game quit is answered
        // too.
        if (app_.engine().quitRequested()) break;
    }
    return 0;
}

// --- Autoplay ---------------------------------------------------------------------------------

// One autoplay session: looks at what the game shows every frame and answers it the way a player
// would, with pointer events at the screen points of the objects involved.
class AutoplayRun {
public:
    // Game seconds one level may take before the run gives up.
    static constexpr double kLevelBudget = 600.0;
    // Pointer moves of a drag, one per frame.
    static constexpr int kDragSteps = 12;
    // How far below its press a finger tears the chosen card open.
    static constexpr float kTearPixels = 150.0f;
    // Items put on the doll before continuing.
    static constexpr int kItemsToWear = 2;
    // Failed attempts at one stage before the run gives up.
    static constexpr int kMaxFailures = 20;
    // What the game logs when it cannot play the level's story.
    static constexpr std::string_view kUnplayable = "cannot be played; back to the home screen";

    AutoplayRun(Driver& driver, GameApp& app)
        : driver_(driver), app_(app), dt_(app.options().fixedDt.value_or(1.0 / 60.0)) {}
    virtual ~AutoplayRun() = default;

    json Run(int levels) {
        // Opened before the first frame, so errors from that frame are listed under the answer's
        // problems.
        eng::Log::Capture log;
        // If this is the session's first command, one frame has to pass before the level is read.
        if (!driver_.started_) Tick(1);
        const int startLevel = UserData::CurrentLevel();
        // The goal is a level number, not a count: three levels from level 7 end at 10.
        target_ = startLevel + levels;
        // One budget for the whole run, 1800 game seconds for three levels, so time saved in one
        // level is there for another.
        left_ = kLevelBudget * levels;
        const double startTime = app_.engine().time().time;
        if (auto stuck = PlayUntil([this] { return UserData::CurrentLevel() >= target_ && IsHomeAgain(); }))
            return *stuck;
        return Answer(log, levels, startTime);
    }

    // The event story from the home screen (its button; a rewarded advertisement when the free
    // play is used) to its end and back to the main diary.
    json RunEvent() {
        eng::Log::Capture log;
        if (!driver_.started_) Tick(1);
        event_ = true;
        target_ = UserData::CurrentLevel() + 1;  // a regular story won meanwhile ends the run
        left_ = kLevelBudget;
        const double startTime = app_.engine().time().time;
        // Both halves are needed, since the main diary can look just the same before the event
        // story has begun.
        if (auto stuck = PlayUntil([this] { return eventPlayed_ && IsBackFromEvent(); })) return *stuck;
        return Answer(log, 0, startTime);
    }

protected:
    // Plays until `done` holds; the answer of a run that got stuck, or none.
    std::optional<json> PlayUntil(const std::function<bool()>& done) {
        eng::Log::Capture log;
        // Kept from pass to pass, so each log line is examined once however long the run takes.
        std::size_t seen = 0;
        while (true) {
            // Remembered in a field because the game's own flag has to be false again by the time
            // the run may end.
            if (const GameController* game = GameController::Instance(); game && game->IsHalloweenStory)
                eventPlayed_ = true;
            if (app_.engine().quitRequested()) return Stuck("the game quit");
            if (left_ <= 0) return Stuck("out of time");
            // Success is tested after quitting and the budget, so a goal reached with no time left
            // is still reported as out of time.
            if (done()) return std::nullopt;
            if (event_ && !eventPlayed_ && UserData::CurrentLevel() >= target_)
                return Stuck("a regular story was played instead of the event story");
            if (const GameManager* gm = GameManager::Instance(); gm && gm->LoadFailed())
                return Stuck("a scene could not be loaded");
            // An action normally runs its own frames. When there was none to take, one frame
            // passes so that the game can move on.
            if (!Act() && !Tick(1)) return Stuck("out of time");
            if (failures_ > kMaxFailures) return Stuck("too many failed attempts");
            // The game puts the home screen back when the level's story cannot be played; asking
            // again would only repeat that.
            for (; seen < log.lines().size(); ++seen) {
                const eng::Log::Line& line = log.lines()[seen];
                if (line.level == eng::LogLevel::Error && line.text.find(kUnplayable) != std::string::npos)
                    return Stuck(line.text);
            }
        }
    }

    json Answer(const eng::Log::Capture& log, int levels, double startTime) {
        // The home controls come back a moment after the diary has turned.
        Wait(2.0);
        return json{{"ok", true},
                    {"levels", levels},
                    {"level", UserData::CurrentLevel()},
                    {"seconds", app_.engine().time().time - startTime},
                    {"problems", Problems(log)}};
    }

    // The error lines the run wrote.
    static json Problems(const eng::Log::Capture& log) {
        json problems = json::array();
        for (const auto& line : log.lines()) {
            // Lines starting with this prefix are reported whatever level they were logged at.
            if (line.level == eng::LogLevel::Error || line.text.starts_with("TW Error")) problems.push_back(line.text);
        }
        return problems;
    }

protected:
    // BattleRun overrides this to name the battle instead of the level and to add the results
    // collected so far.
    virtual json Stuck(const std::string& why) const {
        return json{{"ok", false},
                    {"error", "autoplay stopped at level " + std::to_string(UserData::CurrentLevel()) + " (" + stage_ +
                                  "): " + why}};
    }

    // The level is over: the popup is gone and the diary has turned to the next story.
    static bool IsHomeAgain() {
        const GameController* game = GameController::Instance();
        const UIManager* ui = UIManager::Instance();
        const GameManager* gm = GameManager::Instance();
        // A manager that does not exist, as may happen between scenes, counts as not home yet. No
        // story may be current here, whereas the return from the event needs one, and one other
        // than the event's.
        return game && !game->CurrentStory() && ui && !ui->IsShowPopup && !ui->IsShowSplash() && gm && gm->IsHome();
    }

    // The event story has ended: the main diary shows the level's regular story again.
    static bool IsBackFromEvent() {
        const GameController* game = GameController::Instance();
        const UIManager* ui = UIManager::Instance();
        const GameManager* gm = GameManager::Instance();
        return game && !game->IsHalloweenStory && game->CurrentStory() &&
               game->CurrentStory() != game->CurrentStoryHalloween() && ui && !ui->IsShowPopup && !ui->IsShowSplash() &&
               ui->Interacable && gm && gm->IsHome();
    }

    // All frames of a run pass through here, so this is where the budget is charged and
    // screenshots are considered. The test comes before the frame: true means all the frames asked
    // for were run, false that the game is quitting or the time is used up.
    bool Tick(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (app_.engine().quitRequested() || left_ <= 0) return false;
            driver_.Frames(1);
            left_ -= dt_;
            Snapshot();
        }
        return true;
    }

    // With WT_AUTOPLAY_SHOTS=DIR, one screenshot per level and shown state, kShotFrames into it,
    // so two builds can be compared picture by picture.
    static constexpr int kShotFrames = 20;
    // The state watcher looks again after this many frames of the same state.
    static constexpr int kWatchEveryFrames = 120;
    void Snapshot() {
        // Spares working out the state on each frame when nobody wants it.
        if (shotsDir_.empty() && !driver_.watcher_) return;
        const std::string state = FrameState::Current();
        if (state != shotStage_) {
            shotStage_ = state;
            stageFrames_ = 0;
        }
        ++stageFrames_;
        // The count is 1 on a state's first frame, so the watcher is called on frames 20, 140, 260
        // and so on while the state lasts.
        if (driver_.watcher_ && stageFrames_ >= kShotFrames && (stageFrames_ - kShotFrames) % kWatchEveryFrames == 0)
            driver_.watcher_(state);
        // Only the twentieth frame is pictured, so a state that ends sooner leaves no screenshot.
        if (shotsDir_.empty() || stageFrames_ != kShotFrames) return;
        std::string name = "L" + std::to_string(UserData::CurrentLevel()) + "_" + state;
        for (char& c : name) {
            // The state becomes part of a file name, so anything but letters and digits turns into
            // an underscore: "a b" at level 3 gives L3_a_b.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        // The insertion fails for a name already used, so a state that returns within the same
        // level keeps its first picture.
        if (!shotsTaken_.insert(name).second) return;
        app_.WriteScreenshot(shotsDir_ + "/" + name + ".png");
    }
    // Rounds as Driver::Step does: 2.0 seconds at 1/60 are 120 frames.
    bool Wait(double seconds) { return Tick(std::max(1, static_cast<int>(std::ceil(seconds / dt_ - 1e-9)))); }
    // Tests before each frame and once more after the last, so a condition that already holds
    // costs no time. Returns false at once when Tick refuses a frame.
    bool WaitFor(const std::function<bool()>& pred, double seconds) {
        for (double t = 0; t < seconds; t += dt_) {
            if (pred()) return true;
            if (!Tick(1)) return false;
        }
        return pred();
    }

    void Pointer(const char* kind, eng::Vector2 p) { driver_.Pointer(kind, p.x, p.y); }
    // The release is injected even if the frame before it was refused, so the pointer is not left
    // down. The result only says whether the last frame ran, not whether anything reacted.
    bool Tap(eng::Vector2 p) {
        Pointer("down", p);
        Tick(1);
        Pointer("up", p);
        return Tick(1);
    }
    // Presses at `from`, moves the finger to `to` one step a frame, and lifts it there.
    bool Drag(eng::Vector2 from, eng::Vector2 to, const std::function<bool()>& holdUntil = {}) {
        Pointer("down", from);
        Tick(1);
        // Keeps the finger still for up to 1.5 seconds until the game has taken hold of the
        // object. If that does not happen the drag goes on all the same, and the caller judges it
        // by its outcome.
        if (holdUntil) WaitFor(holdUntil, 1.5);
        for (int i = 1; i <= kDragSteps; ++i) {
            const float t = static_cast<float>(i) / kDragSteps;
            Pointer("move", from + (to - from) * t);
            Tick(1);
        }
        Pointer("up", to);
        return Tick(1);
    }
    static std::optional<eng::Vector2> OnScreen(const eng::GameObject* go) {
        if (!go || !go->activeInHierarchy()) return std::nullopt;
        return ScreenPoint::Of(*go);
    }
    static std::optional<eng::Vector2> WorldOnScreen(const eng::Vector3& world) {
        const eng::Camera* cam = eng::Camera::main();
        if (!cam) return std::nullopt;
        const eng::Vector3 s = cam->WorldToScreenPoint(world);
        // A point behind the camera also projects to some x and y, so the depth has to decide
        // whether they mean anything.
        if (s.z <= 0) return std::nullopt;
        return eng::Vector2(s.x, s.y);
    }
    // Leaves a margin of 5% at the sides and 2% at the top and bottom. In a 540x960 window that
    // accepts x between 27 and 513 and y between 19.2 and 940.8.
    bool Inside(eng::Vector2 p) const {
        const float w = static_cast<float>(app_.options().windowWidth);
        const float h = static_cast<float>(app_.options().windowHeight);
        return p.x > 0.05f * w && p.x < 0.95f * w && p.y > 0.02f * h && p.y < 0.98f * h;
    }
    // False when the object is null, inactive or not on screen, in which case nothing was pressed,
    // and also when the frame after the tap could not run.
    bool Click(eng::GameObject* go) {
        const auto p = OnScreen(go);
        if (!p) return false;
        return Tap(*p);
    }

    // The consent dialog, a full-screen advertisement, a load or the splash: answers or waits for
    // what stands over the game. Sets `acted` when it did something; false when nothing stands over.
    bool AnswerOverlays(bool& acted) {
        using namespace TallowindSDK::services;
        acted = false;
        KitServices* kit = TallowindSDK::KitStartup::Services();
        if (ConsentService* consent = kit ? kit->consent() : nullptr; consent && consent->IsFormShowing()) {
            stage_ = "consent";
            const std::string accept = std::string(ConsentService::kFormName) + "/Card/Accept";
            // If the dialog does not close in time, Fail counts the miss and returns true, so
            // `acted` is true either way. If the button cannot be pressed yet, `acted` stays false
            // and the main loop lets a frame pass.
            if (Click(eng::GameObject::Find(accept)))
                acted = WaitFor([consent] { return !consent->IsFormShowing(); }, 5.0) || Fail();
            return true;
        }
        if (AdNetwork* ads = kit ? kit->adNetwork() : nullptr; ads && ads->IsFullScreenShowing()) {
            stage_ = "advertisement";
            // While the reward countdown runs there is nothing to press. `acted` stays false, so
            // the run waits frame by frame.
            if (ads->RewardedSecondsLeft() > 0) return true;
            const std::string close = std::string(AdNetwork::kOverlayName) + "/Close";
            if (Click(eng::GameObject::Find(close)))
                acted = WaitFor([ads] { return !ads->IsFullScreenShowing(); }, 5.0) || Fail();
            return true;
        }
        if (const GameManager* gm = GameManager::Instance(); gm && (gm->IsLoading || gm->IsSceneLoading())) {
            stage_ = "loading";
            return true;
        }
        const UIManager* ui = UIManager::Instance();
        if (ui && ui->IsShowSplash()) {
            stage_ = "splash";
            return true;
        }
        return false;
    }

    // One decision; false when there was nothing to do this frame.
    virtual bool Act() {
        // Whatever stands over the game ends the decision, even when it could not be answered yet,
        // so nothing beneath it is pressed.
        if (bool acted = false; AnswerOverlays(acted)) return acted;
        const UIManager* ui = UIManager::Instance();
        if (ui && ui->IsShowPopup) return AnswerPopup();
        GameController* game = GameController::Instance();
        if (!game) {
            stage_ = "loading";
            return false;
        }
        // The first of these screens found active decides, so their order settles which one is
        // served when two are up together.
        if (SelectModel* select = game->SelectModel(); select && select->gameObject()->activeInHierarchy())
            return ChooseDoll(*select);
        if (MakeupKit* kit = game->MakeupKit(); kit && kit->gameObject()->activeInHierarchy())
            return MakeUp(*kit, game->CurrentModel());
        if (BookController* book = game->FashionBook(); book && book->gameObject()->activeInHierarchy())
            return Dress(*book, game->CurrentModel(), game->Hand());
        if (!game->CurrentModel() || !game->CurrentModel()->gameObject()->activeInHierarchy()) return NextStory();
        // A doll is shown but no screen takes input, so the run just waits.
        stage_ = "story";
        return false;
    }

    // Returns true so that a failed attempt can be passed on as an action taken. PlayUntil
    // compares the count afterwards: 20 failures are tolerated and the next one ends the run.
    bool Fail() {
        ++failures_;
        return true;
    }

    bool AnswerPopup() {
        // This first pass looks for the story's end among all popups before the second one starts
        // closing them, because that popup is left through its own button.
        for (Popup* popup : eng::FindObjectsOfType<Popup>()) {
            if (auto* complete = dynamic_cast<StoryComplete*>(popup)) {
                stage_ = "story complete";
                if (!complete->IsNothanksClickable() || complete->IsReceiving()) return false;
                std::string error;
                eng::GameObject* nothanks = ObjectPath::Resolve("type:StoryComplete._btnNothanks", &error);
                if (!Click(nothanks)) return Fail();
                return true;
            }
        }
        for (Popup* popup : eng::FindObjectsOfType<Popup>()) {
            stage_ = std::string("popup ") + popup->gameObject()->name();
            // A popup that takes no clicks yet holds up the whole pass until it does. One without
            // an active close button is skipped.
            if (!popup->IsAllowClick()) return false;
            if (eng::GameObject* close = popup->BtnClose(); close && close->activeInHierarchy()) {
                Click(close);
                return true;
            }
        }
        return false;
    }

    bool ChooseDoll(SelectModel& select) {
        stage_ = "doll selection";
        // The screen is handled in two stages: a tap picks a card, then a downward drag tears it
        // open.
        if (select.IsCheckSelect() && !select.SelectedPaper()) {
            // The card nearest the middle of the screen.
            const float middle = static_cast<float>(app_.options().windowWidth) * 0.5f;
            std::optional<eng::Vector2> best;
            for (const auto& card : select.ListModel()) {
                const PaperTear* paper = card.get();
                const auto p = paper ? OnScreen(paper->gameObject()) : std::nullopt;
                if (!p || !Inside(*p)) continue;
                // Compares horizontal distance only. With the middle at 270, a card at 300 wins
                // over one at 120, by 30 against 150.
                if (!best || std::abs(p->x - middle) < std::abs(best->x - middle)) best = p;
            }
            if (!best) return false;
            Tap(*best);
            // The tap has run its two frames by now, so a card that took it should be selected.
            if (!select.SelectedPaper()) Fail();
            return true;
        }
        if (select.IsCheckDrag()) {
            const float x = static_cast<float>(app_.options().windowWidth) * 0.5f;
            const float y = static_cast<float>(app_.options().windowHeight) * 0.6f;
            // Screen y grows upwards, so subtracting moves the finger down: from 576 to 426 in a
            // window 960 high.
            Drag({x, y}, {x, y - kTearPixels});
            if (select.IsCheckDrag()) Fail();
            return true;
        }
        return false;
    }

    bool Dress(BookController& book, ModelController* doll, HandController* fallbackHand) {
        // The book's own hand takes precedence. BattleRun passes no fallback, so in a battle the
        // book has to supply one.
        HandController* hand = book.Hand() ? book.Hand() : fallbackHand;
        // Where a run that waits here for good says why.
        if (!doll || !hand) {
            stage_ = "dressing: no doll or no hand";
            return false;
        }
        // The previous item is still on its way, and a new drag has to wait until the hand is
        // empty.
        if (const ItemWearable* held = hand->ItemHold()) {
            stage_ = "dressing: the hand holds " + held->gameObject()->name();
            return false;
        }
        if (!book.Interactable()) {
            stage_ = "dressing: the book takes no touch";
            return false;
        }
        stage_ = "dressing";
        // After more than 10 failures the run stops dressing and goes for the continue button,
        // which leaves the rest of its tolerance for the later stages.
        if (doll->TotalEquiped() < kItemsToWear && failures_ <= kMaxFailures / 2) {
            ItemWearable* item = PickItem(book);
            const auto from = item ? OnScreen(item->gameObject()) : std::nullopt;
            const auto to = WorldOnScreen(doll->transform()->position());
            if (!from || !to) return Fail();
            const int before = doll->TotalEquiped();
            eng::Ref<ItemWearable> held(item);
            // The finger moves only once the hand holds this very item and would accept a drop;
            // moving earlier could leave the item behind.
            Drag(*from, *to, [hand, held] { return hand->ItemHold() == held.get() && hand->IsEnableDrop(); });
            // The hand carries the item onto the doll.
            WaitFor([hand] { return !hand->ItemHold(); }, 2.0);
            // Judged by the number of worn items, not by the drag itself. An item that merely
            // takes the place of another does not raise it and counts as a failure.
            if (doll->TotalEquiped() <= before) Fail();
            return true;
        }
        eng::Button* next = book.ContinueButton();
        if (!next || !book.IsContinueShown() || !book.IsContinueInteractable()) return false;
        stage_ = "dressing: continue";
        Click(next->gameObject());
        return true;
    }

    // An item of an open page that the player may take and is not worn yet.
    static ItemWearable* PickItem(const BookController& book) {
        // Returns the first match in page order. When neither page has one the result is null,
        // which Dress counts as a failed attempt.
        for (int page = 0; page < 2; ++page) {
            const ItemSets* set = book.CurrentPage(page);
            if (!set) continue;
            for (ItemWearable* item : set->GetAllItem()) {
                if (item && item->gameObject()->activeInHierarchy() && !item->IsEquiped() && !item->IsLock() &&
                    !item->IsClone)
                    return item;
            }
        }
        return nullptr;
    }

    bool MakeUp(MakeupKit& kit, ModelController* doll) {
        stage_ = "makeup";
        if (!kit.Interactable() || kit.IsHoldItem()) return false;
        // One successful application is enough for each story or battle; after that, or without a
        // doll, only the button onward is left to press.
        if (!madeUp_ && doll) {
            eng::GameObject* tool = ReachableTool(kit);
            const auto from = tool ? OnScreen(tool) : std::nullopt;
            // Above the doll's origin by more than the makeup range: on the face.
            const eng::Vector3 face =
                doll->transform()->position() + eng::Vector3(0, ModelController::MAKEUP_RANGE + 4.0f, 0);
            const auto to = WorldOnScreen(face);
            if (!from || !to) return Fail();
            Drag(*from, *to, [&kit] { return kit.IsHoldItem(); });
            // By the end of the drag the tool may have been let go and be at work already, so a
            // selected makeup counts as picked up too.
            if (!kit.IsHoldItem() && !kit.SelectedMakeup()) return Fail();
            // Waits until the kit is idle again. On a timeout the flag stays false and the next
            // decision tries once more.
            madeUp_ = WaitFor([&kit] { return kit.Interactable() && !kit.IsHoldItem() && !kit.SelectedMakeup(); }, 6.0);
            if (!madeUp_) Fail();
            return true;
        }
        for (eng::Button* button : kit.gameObject()->GetComponentsInChildren<eng::Button>()) {
            if (!button->gameObject()->activeInHierarchy() || !button->IsInteractable()) continue;
            // The button is recognised by its object name. Were it renamed, the run would wait
            // here until its time is up.
            if (button->gameObject()->name() != "BtnNext") continue;
            stage_ = "makeup: continue";
            Click(button->gameObject());
            return true;
        }
        return false;
    }

    // A makeup tool of the open kit that a press at its screen point reaches (nothing in front).
    static eng::GameObject* ReachableTool(const MakeupKit& kit) {
        const eng::Camera* cam = eng::Camera::main();
        if (!cam) return nullptr;
        // Lips are tried first, then eyes, then cheeks, and the first tool within reach is used.
        std::vector<eng::Behaviour*> tools;
        for (MkLips* t : kit.gameObject()->GetComponentsInChildren<MkLips>()) tools.push_back(t);
        for (MkEyes* t : kit.gameObject()->GetComponentsInChildren<MkEyes>()) tools.push_back(t);
        for (MkCheeks* t : kit.gameObject()->GetComponentsInChildren<MkCheeks>()) tools.push_back(t);
        for (eng::Behaviour* tool : tools) {
            eng::GameObject* go = tool->gameObject();
            if (!go->activeInHierarchy()) continue;
            const eng::Vector3 screen = cam->WorldToScreenPoint(go->transform()->position());
            eng::RaycastHit hit;
            // The ray goes through the tool's own screen point. If it meets another object first,
            // a press there would not reach the tool, and the next one is tried.
            if (eng::Physics::Raycast(cam->ScreenPointToRay(screen), hit) && hit.gameObject == go) return go;
        }
        return nullptr;
    }

    bool NextStory() {
        // The coming story has its own makeup step, so the flag is cleared on each visit to the
        // home screen.
        madeUp_ = false;
        stage_ = "home";
        UIManager* ui = UIManager::Instance();
        const GameManager* gm = GameManager::Instance();
        // The level test keeps a new story from being started while the run, its goal reached,
        // waits for the home screen to settle.
        if (!ui || !ui->Interacable || !gm || !gm->IsHome() || UserData::CurrentLevel() >= target_) return false;
        eng::Button* next = event_ ? ui->BtnHalloween() : ui->BtnNextStory();
        // The event story is started only once; afterwards the run just waits for the main diary.
        if (event_ && eventPlayed_) return false;
        if (!next || !next->gameObject()->activeInHierarchy() || !next->IsInteractable()) return false;
        stage_ = event_ ? "home: event story" : "home: next story";
        Click(next->gameObject());
        return true;
    }

    Driver& driver_;
    GameApp& app_;
    double dt_;
    // Game seconds left, lowered by `dt_` for each frame and not by real time.
    double left_ = 0;
    // What the run was last doing; it goes into the error answer when the run gets stuck.
    std::string stage_ = "start";
    int failures_ = 0;
    std::string shotsDir_ = [] {
        const char* dir = std::getenv("WT_AUTOPLAY_SHOTS");
        // std::string must not be built from a null pointer, so an unset variable becomes an empty
        // string, which turns the screenshots off.
        return std::string(dir ? dir : "");
    }();
    std::string shotStage_;
    int stageFrames_ = 0;
    std::set<std::string> shotsTaken_;
    bool madeUp_ = false;
    // The level number to reach; BattleRun keeps the number of battles here instead.
    int target_ = 0;
    bool event_ = false;
    bool eventPlayed_ = false;
};

// A new object for each command, so failures, stage and remembered screenshots start afresh.
json Driver::Autoplay(int levels) { return AutoplayRun(*this, app_).Run(levels); }

json Driver::AutoplayEvent() { return AutoplayRun(*this, app_).RunEvent(); }

// --- Battles ----------------------------------------------------------------------------------

// Battles played like autoplay's levels: the same answers to what stands over the game, the same
// dressing and makeup, and the battle's own steps.
class BattleRun : public AutoplayRun {
public:
    // Game seconds one battle may take before the run gives up.
    static constexpr double kBattleBudget = 300.0;

    BattleRun(Driver& driver, GameApp& app, std::string shots, bool stay)
        : AutoplayRun(driver, app), shots_(std::move(shots)), stay_(stay) {}

    json Run(int battles) {
        eng::Log::Capture log;
        if (!driver_.started_) Tick(1);
        target_ = battles;
        left_ = kBattleBudget * battles;
        // With `stay_` the run ends as soon as the last result is recorded; otherwise it must also
        // have returned to the home screen.
        if (auto stuck = PlayUntil([this] { return done_ >= target_ && (stay_ || IsHome()); })) return *stuck;
        if (!stay_) Wait(2.0);
        return json{{"ok", true},
                    {"battles", results_},
                    {"coins", UserData::Coin()},
                    {"battleCount", UserData::BattleCount()},
                    {"problems", Problems(log)}};
    }

private:
    // Back on the home screen of the stories, nothing over it.
    static bool IsHome() {
        const UIManager* ui = UIManager::Instance();
        const GameManager* gm = GameManager::Instance();
        // A battle controller still around means the switch back to the stories is not finished.
        return GameController::Instance() && !BattleController::Instance() && ui && !ui->IsShowPopup &&
               !ui->IsShowSplash() && gm && gm->IsHome() && !gm->IsSceneLoading();
    }

    json Stuck(const std::string& why) const override {
        return json{{"ok", false},
                    {"error", "battle " + std::to_string(done_ + 1) + " stopped (" + stage_ + "): " + why},
                    {"battles", results_}};
    }

    bool Act() override {
        if (bool acted = false; AnswerOverlays(acted)) return acted;
        BattleController* battle = BattleController::Instance();
        // The last result stays as it came up, its reward unanswered.
        if (stay_ && played_ && done_ + 1 == target_ && battle && battle->ResultUI() &&
            battle->ResultUI()->gameObject()->activeInHierarchy() && battle->ResultUI()->IsDone()) {
            // The picture has to come before Record, because its file name uses done_ + 1 and
            // Record raises done_.
            Shoot("result");
            Record(*battle);
            return true;
        }
        const UIManager* ui = UIManager::Instance();
        if (ui && ui->IsShowPopup) return AnswerBattlePopup();
        if (battle && battle->gameObject()->activeInHierarchy()) return Battle(*battle);
        return EnterBattle();
    }

    bool EnterBattle() {
        madeUp_ = false;
        stage_ = "home";
        UIManager* ui = UIManager::Instance();
        const GameManager* gm = GameManager::Instance();
        if (done_ >= target_ || !ui || !ui->Interacable || !gm || !gm->IsHome()) return false;
        eng::Button* button = nullptr;
        std::string error;
        if (eng::GameObject* go = ObjectPath::Resolve("type:UIManager._btnBattle", &error))
            button = go->GetComponent<eng::Button>();
        if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return false;
        stage_ = "home: battle";
        Click(button->gameObject());
        return true;
    }

    bool AnswerBattlePopup() {
        for (Popup* popup : eng::FindObjectsOfType<Popup>()) {
            // A reward is claimed rather than closed, so it is handled before the general
            // treatment of popups.
            if (!dynamic_cast<RewardView*>(popup)) continue;
            stage_ = "battle reward";
            if (!popup->IsAllowClick()) return false;
            std::string error;
            eng::GameObject* claim = ObjectPath::Resolve("type:RewardView._btnClaim", &error);
            if (!claim || !claim->activeInHierarchy()) return false;
            Click(claim);
            return true;
        }
        return AnswerPopup();
    }

    bool Battle(BattleController& battle) {
        BattleResultUI* shown = battle.ResultUI();
        // Set as soon as a battle is seen without its result panel, which is what allows the
        // result that follows to be counted.
        if (!shown || !shown->gameObject()->activeInHierarchy()) played_ = true;
        if (battle.IsPicking()) {
            stage_ = "pick";
            if (battle.IsSearching()) return false;
            // Alternates between the halves from battle to battle: 0 for the first, 1 for the
            // second, 0 again for the third.
            const int side = done_ % 2;
            ::BgSplit* half = battle.BgSplits()[side];
            eng::Button* select = half ? half->BtnSelect() : nullptr;
            if (!select || !select->gameObject()->activeInHierarchy() || half->IsMoving()) return false;
            // Taken before the click, while both halves are still up.
            Shoot("split");
            Click(select->gameObject());
            // A pick taken starts the name search; the halves stay up until it ends.
            if (!battle.IsSearching()) Fail();
            return true;
        }
        if (ThemeRandomize* draw = battle.Randomize(); draw && draw->gameObject()->activeInHierarchy()) {
            stage_ = "theme draw";
            if (!draw->IsReady() || draw->IsRevealing()) return false;
            if (!draw->BtnReveal() || !Click(draw->BtnReveal()->gameObject())) return Fail();
            return true;
        }
        if (battle.IsBattling()) {
            stage_ = "battle";
            const ModelController* player = battle.CurrentModel();
            const BotOutfitController* outfit = battle.BotOutfit();
            const ModelController* bot = outfit ? outfit->BotModel() : nullptr;
            // Where the two dolls stand while their scores fly to the tags.
            const BattleUI* ui = battle.UI();
            // Overwritten on each such look, so Record reports the positions from the last one
            // with scores pending.
            if (player && bot && ui && ui->PendingScores() > 0)
                sides_ = {player->transform()->position().x, bot->transform()->position().x};
            return false;
        }
        if (BattleResultUI* result = battle.ResultUI(); result && result->gameObject()->activeInHierarchy()) {
            stage_ = "result";
            if (!result->IsDone()) return false;
            // A result left on screen before this run is not one of its battles.
            if (played_) {
                Shoot("result");
                Record(battle);
            }
            // Record has already raised done_ for a counted result. In a run of two, the first
            // result leads to a replay (1 < 2) and the second back to the stories. A result from
            // before the run leaves the count at 0 and leads to a replay.
            eng::Button* next = done_ < target_ ? result->BtnReplay() : result->BtnPlayStory();
            if (!next) return Fail();
            stage_ = done_ < target_ ? "result: battle again" : "result: back to the stories";
            Click(next->gameObject());
            // The panel stays until the splash covers it; wait for the switch so the result is
            // counted once.
            eng::Ref<BattleController> ref(&battle);
            WaitFor(
                [ref] {
                    const BattleController* b = ref.get();
                    return !b || !b->ResultUI() || !b->ResultUI()->gameObject()->activeInHierarchy();
                },
                5.0);
            // A replay does not pass through EnterBattle, so the makeup flag has to be cleared
            // here too.
            madeUp_ = false;
            return true;
        }
        if (MakeupKit* kit = battle.MakeupKit(); kit && kit->gameObject()->activeInHierarchy())
            return MakeUp(*kit, battle.CurrentModel());
        if (BookController* book = battle.FashionBook();
            book && book->gameObject()->activeInHierarchy() && battle.CurrentStep() == 1)
            return Dress(*book, battle.CurrentModel(), nullptr);
        stage_ = "battle scene";
        return false;
    }

    void Record(const BattleController& battle) {
        ++done_;
        played_ = false;
        failures_ = 0;  // a budget per battle, so a long run is not stopped by a few misses in each
        json themes = json::array();
        for (int k = 0; k < 2; ++k) {
            const ThemeDataSO* theme = battle.LoadedTheme(k);
            // A theme that is not loaded becomes null instead of being left out, so the list has
            // two entries and the picked index still fits.
            themes.push_back(theme ? json(theme->Name()) : json(nullptr));
        }
        const BattleUI* ui = battle.UI();
        // Two numbers in braces make a JSON array; without a battle screen the totals are an empty
        // one.
        json totals = ui ? json{ui->PlayerScore()[0], ui->PlayerScore()[1]} : json::array();
        results_.push_back(json{{"themes", themes},
                                {"picked", battle.SelectedThemeIndex()},
                                {"player", battle.PlayerScore()},
                                {"bot", battle.BotScore()},
                                {"totals", totals},
                                {"rank", battle.RankBattle},
                                {"templates", battle.TemplateIndex()},
                                {"sides", sides_},
                                {"lines", battle.SpokenLines()}});
        // Cleared so that a battle in which no positions were seen does not report those of the
        // one before.
        sides_ = json::array();
    }

    // A screenshot of this battle's stage into the folder given, once per stage and battle.
    void Shoot(const std::string& what) {
        if (shots_.empty()) return;
        const std::string file = shots_ + "/battle" + std::to_string(done_ + 1) + "-" + what + ".png";
        // Remembering the last name is enough to stop repeats while a stage lasts, since the next
        // stage or battle changes it.
        if (shot_ == file) return;
        shot_ = file;
        // The answer is not looked at: a picture that cannot be written neither stops the run nor
        // counts as a failure.
        driver_.Screenshot(file);
    }

    int done_ = 0;
    json results_ = json::array();
    json sides_ = json::array();
    std::string shots_;
    std::string shot_;
    bool stay_ = false;
    bool played_ = false;  // this run has seen the current battle before its result
};

json Driver::Battle(int battles, const std::string& screenshots, bool stay) {
    return BattleRun(*this, app_, screenshots, stay).Run(battles);
}
