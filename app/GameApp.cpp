/*
 * Boots the game, runs its frames and takes it down again. Boot builds the engine on the data
 * folder, log and preferences, then adds content, types, screen, input recording, kit hooks and
 * the scene list. Run either hands control to a Driver or calls Frame in a loop, and afterwards
 * saves the window's place and writes the requested dumps. Each Frame pumps SDL events into the
 * engine's services, steps the engine and sleeps off the spare time. Services are fetched through
 * engine_, so these methods need Boot to have created it.
 */
#include "app/GameApp.h"

#include "app/DemoController.h"
#include "app/Driver.h"
#include "app/FrameState.h"
#include "app/FullScreenKey.h"
#include "app/WindowPlacement.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentSceneLoader.h"
#include "engine/assets/FindContentRoot.h"
#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/battle/RegisterBattleTypes.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/KitHooks.h"
#include "game/core/RegisterBootTypes.h"
#include "game/core/RegisterCoreTypes.h"
#include "game/core/RegisterSoundTypes.h"
#include "game/core/UserData.h"
#include "game/dollhouse/RegisterDollHouseTypes.h"
#include "game/dressup/HandController.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/RegisterDressupTypes.h"
#include "game/dressup/RegisterEffectsTypes.h"
#include "game/localization/RegisterLocalizationTypes.h"
#include "game/shell/RegisterPopupTypes.h"
#include "game/shell/RegisterWidgetTypes.h"
#include "game/story/RegisterStoryTypes.h"
#include "sdk/FirebaseManager.h"
#include "sdk/KitStartup.h"
#include "sdk/RegisterSdkTypes.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <vector>

namespace {
// Outside any GameApp because a signal handler has no object to work on; Run's own loop reads it
// between frames.
std::atomic<bool> g_stop{false};
// Runs whose logs stay beside this run's.
constexpr int kKeptLogs = 4;
constexpr int kDefaultFrameRate = 60;
// Width over height, 0.5625: a height of 900 pixels allows a width of about 506.
constexpr float kPlayAreaAspect = 9.0f / 16.0f;
const eng::Color kMarginColor = eng::Color::FromBytes(0xC9, 0x8B, 0x6B);
}  // namespace

void GameApp::RequestStop() { g_stop = true; }
bool GameApp::StopRequested() { return g_stop; }

// Boot calls this before the scene list is read and any scene is requested, so that the types are
// known by the time content names them.
void RegisterAllTypes() {
    eng::RegisterAssetTypes();
    eng::RegisterRenderTypes();
    eng::RegisterUiTypes();
    eng::RegisterPhysicsTypes();
    eng::RegisterAudioTypes();
    eng::ComponentRegistry::RegisterComponent<DemoController>();
    TallowindSDK::RegisterSdkTypes();
    RegisterCoreTypes();
    RegisterBootTypes();
    RegisterSoundTypes();
    RegisterLocalizationTypes();
    RegisterWidgetTypes();
    RegisterPopupTypes();
    RegisterDressupTypes();
    RegisterEffectsTypes();
    RegisterHandTypes();
    RegisterMakeupTypes();
    RegisterStoryTypes();
    RegisterBattleTypes();
    RegisterDollHouseTypes();
}

GameApp::GameApp(CommandLine options, std::string argv0) : options_(std::move(options)), argv0_(std::move(argv0)) {}

// The order matters. Recording stops while the input service still exists, the profile is detached
// before it is freed, and the engine goes before the resources are cleared. The preference store
// is withdrawn from Prefs before it is destroyed, and the log file closes last so the earlier
// steps can still write to it. loader_ is freed after this body, so it outlives the engine that
// was given its raw pointer. engine_ is null when Boot never ran.
GameApp::~GameApp() {
    if (engine_) {
        if (auto* input = engine_->FindService<eng::InputSystem>()) input->StopRecording();
    }
    if (engine_) engine_->SetProfile(nullptr);
    engine_.reset();
    profile_.reset();
    eng::Resources::Clear();
    eng::Prefs::SetStore(nullptr);
    prefs_.reset();
    eng::Log::SetFile({});
}

// Stops at the first step that fails and leaves the earlier ones in place for the destructor to
// undo.
bool GameApp::Boot() {
    // The log's path is resolved against the data folder, so the folder has to be set first.
    eng::DataFolder::Init(options_.dataDir ? std::optional<std::filesystem::path>(*options_.dataDir) : std::nullopt);
    eng::Log::StartRunFile(eng::DataFolder::Resolve("wardrobe-tales.log"), kKeptLogs);
    prefs_ = std::make_unique<eng::PreferenceStore>();
    eng::Prefs::SetStore(prefs_.get());
    if (options_.lang) eng::SystemInfo::SetLanguageOverride(*options_.lang);

    std::unique_ptr<eng::Clock> clock;
    if (options_.fixedDt)
        clock = std::make_unique<eng::FixedStepClock>(*options_.fixedDt);
    else
        clock = std::make_unique<eng::RealClock>();
    engine_ = std::make_unique<eng::Engine>(std::move(clock));
    engine_->time().targetFrameRate = kDefaultFrameRate;
    // Without a given seed the steady clock's count is used, so runs differ. The separate flag
    // lets any number, zero included, be given as a seed.
    eng::Random::InitState(
        options_.seedGiven ? options_.seed
                           : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

    const auto root = eng::FindContentRoot(
        argv0_, options_.contentDir ? std::optional<std::filesystem::path>(*options_.contentDir) : std::nullopt);
    if (!root) {
        eng::Log::Error("The game's content folder was not found; pass --content-dir");
        return false;
    }
    eng::Resources::SetContentRoot(*root);
    eng::Log::Info("Content from {}", root->string());
    RegisterAllTypes();
    eng::SortingLayers::LoadFromContent();

    if (!OpenScreen()) return false;
    // The command line wins over the environment variable, and an empty variable counts as unset.
    if (!options_.frameProfile) {
        if (const char* env = std::getenv("WT_FRAME_PROFILE"); env && *env) options_.frameProfile = env;
    }
    if (options_.frameProfile) {
        profile_ = std::make_unique<eng::FrameProfile>(*options_.frameProfile);
        if (!profile_->ok()) return false;
        profile_->SetLabelSource([] {
            return eng::FrameProfile::Label{FrameState::Current(), UserData::CurrentLevel()};
        });
        engine_->SetProfile(profile_.get());
        engine_->Service<eng::RenderPipeline>().SetDrawHeadlessFrames(true);
    }
    eng::AudioMixer& mixer = engine_->Service<eng::AudioMixer>();
    if (!options_.headless) mixer.OpenDevice();

    eng::InputSystem& input = engine_->Service<eng::InputSystem>();
    // A step of 0 marks a run without a fixed step. The screen size comes from the device, so this
    // has to follow OpenScreen.
    const eng::RecordingHeader header{options_.fixedDt.value_or(0), options_.seed,
                                      engine_->Service<eng::GraphicsDevice>().screenWidth(),
                                      engine_->Service<eng::GraphicsDevice>().screenHeight()};
    // A recording or replay that was asked for but cannot start ends the boot, rather than letting
    // the game run without it.
    if (options_.record && !input.StartRecording(*options_.record, header)) return false;
    if (options_.replay && !input.StartReplay(*options_.replay)) return false;

    // the kit's services
    TallowindSDK::FirebaseManager::onRemoteFetchedForGame = [] {
        if (GameManager* boot = GameManager::Instance())
            boot->EmitEvent(Configs::EVEN_TYPE::REMOTE_FETCHED);
        else
            eng::Log::Error("TW Error: the remote values arrived with no boot object to tell");
    };
    TallowindSDK::KitStartup::Configure(options_.remoteConfig, options_.collector, options_.adsConfig);
    KitHooks::Bind();

    if (!eng::ContentSceneLoader::LoadBuildList()) {
        eng::Log::Error("The scene list could not be read from {}", (*root / "scenes/build.json").string());
        return false;
    }
    // The engine gets a plain pointer; this object keeps ownership and must hold the loader for as
    // long as the engine lives.
    loader_ = std::make_unique<eng::ContentSceneLoader>();
    engine_->scenes().SetLoader(loader_.get());
    // PickFirstScene takes the front of this list, which needs at least one entry.
    if (engine_->scenes().buildList().empty()) {
        eng::Log::Error("The scene list is empty");
        return false;
    }
    if (!PickFirstScene()) return false;
    eng::Log::Info("Wardrobe Tales starting: content {}, data {}", root->string(), eng::DataFolder::Path().string());
    return true;
}

namespace {
// Last run's window when it still lies on one of the displays.
std::optional<eng::RectInt> SavedWindowPlace() {
    const auto saved = WindowPlacement::Load(eng::DataFolder::Resolve(WindowPlacement::FILE_NAME));
    if (!saved) return std::nullopt;
    // The window is not open yet, so the video subsystem is started just to ask about the
    // displays. SDL counts these starts, and the matching quit below leaves the later window setup
    // unaffected.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
    std::vector<eng::RectInt> displays;
    // A failed count is negative, so the loop does not run and the empty list makes Usable refuse
    // the saved place. A display whose bounds cannot be read is left out.
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return WindowPlacement::Usable(saved, displays);
}
}  // namespace

bool GameApp::OpenScreen() {
    eng::GraphicsDevice& device = engine_->Service<eng::GraphicsDevice>();
    const int w = options_.windowWidth, h = options_.windowHeight;
    if (options_.headless) {
        if (!device.InitHeadless(w, h)) {
            eng::Log::Error("The headless renderer could not start");
            return false;
        }
    } else {
        std::optional<std::pair<int, int>> position;
        int ww = w, wh = h;
        // A size given on the command line sets aside the whole saved place, its position as well
        // as its size.
        if (!options_.windowGiven) {
            if (auto place = SavedWindowPlace()) {
                position = std::pair{place->x, place->y};
                ww = place->w;
                wh = place->h;
            }
        }
        if (!device.InitWindow("Wardrobe Tales", ww, wh, true, position)) {
            eng::Log::Error("No window could be opened (is there a display?); run with --headless, or under xvfb-run");
            return false;
        }
        // Noted at once, so a window that goes full screen without ever being moved still has a
        // windowed place to save.
        NoteWindowPlace();
    }
    // A portrait game: a wider window keeps a 9:16 play area in the middle, the diary's wood
    // beside it.
    device.SetMaxAspect(kPlayAreaAspect);
    device.SetMarginColor(kMarginColor);
    engine_->Service<eng::RenderPipeline>();
    // Comes after the aspect limit is set, because it copies the device's screen size and area to
    // the input system.
    SyncScreenSize();
    return true;
}

void GameApp::NoteWindowPlace() {
    SDL_Window* window = engine_->Service<eng::GraphicsDevice>().window();
    if (!window) return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    // Leaving windowPlace_ untouched here means a run that ends in full screen saves the last
    // windowed rectangle instead of the display's size.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)) return;
    eng::RectInt place;
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.w, &place.h);
    windowPlace_ = place;
}

// A headless run never notes a place, so the file from an earlier windowed run stays as it was.
void GameApp::SaveWindowPlace() const {
    if (windowPlace_) WindowPlacement::Save(eng::DataFolder::Resolve(WindowPlacement::FILE_NAME), *windowPlace_);
}

// Gives input three measures: the screen's size, the area's offset within the whole output, and
// the window's size. SDL reports the mouse in window units, which can differ from output pixels: a
// window 800 units wide may have 1600 pixels of output, a factor of 2. Call it again whenever the
// device's size changes.
void GameApp::SyncScreenSize() {
    eng::GraphicsDevice& device = engine_->Service<eng::GraphicsDevice>();
    eng::InputSystem& input = engine_->Service<eng::InputSystem>();
    input.SetScreenSize(device.screenWidth(), device.screenHeight());
    const eng::RectInt area = device.screenArea();
    input.SetScreenArea(device.outputWidth(), device.outputHeight(), area.x, area.y);
    if (SDL_Window* window = device.window()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        input.SetWindowSize(ww, wh);
    } else {
        // With no window the output size stands in for it, so window units and pixels are the
        // same.
        input.SetWindowSize(device.outputWidth(), device.outputHeight());
    }
}

void GameApp::PumpEvents() {
    eng::GraphicsDevice& device = engine_->Service<eng::GraphicsDevice>();
    if (device.headless() || !device.window()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // This only asks for the quit; the events still queued and the current frame are
            // finished before Run's loop sees it.
            case SDL_QUIT: engine_->RequestQuit(); break;
            case SDL_KEYDOWN:
                if (IsFullScreenToggle(e.key)) {
                    ToggleFullScreen(device.window());
                    continue;  // the game never sees the switch
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    int dw = 0, dh = 0;
                    // The event carries window units, so the size in pixels is asked of the
                    // renderer. OnResize has to come before SyncScreenSize, which reads the
                    // device's new sizes.
                    SDL_GetRendererOutputSize(device.renderer(), &dw, &dh);
                    device.OnResize(dw, dh);
                    SyncScreenSize();
                }
                if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    NoteWindowPlace();
                engine_->Service<eng::AppLifecycle>().HandleSdlWindowEvent(e.window);
                break;
            default: break;
        }
        // Quit and window events arrive here too, after their handling above; the full screen key
        // is the one case that skips this.
        engine_->Service<eng::InputSystem>().HandleSdlEvent(e);
    }
}

void GameApp::StartFirstScene() {
    // Frame calls this each time, and the flag lets just the first call through.
    if (firstSceneRequested_) return;
    firstSceneRequested_ = true;
    eng::SceneManager::LoadSceneAsync(firstScene_);
    // The boot scene's first act is to load the main scene: its files are read meanwhile.
    if (!options_.scene) engine_->scenes().PrepareAhead(static_cast<int>(Configs::SCENE_INDEX::MAIN));
}

// The option may be a scene's name or its build index as text: "3" matches a scene named 3 or one
// with index 3, whichever is earlier in the list. Without the option the list's first entry is
// used. The list must not be empty.
bool GameApp::PickFirstScene() {
    const auto& scenes = engine_->scenes().buildList();
    firstScene_ = scenes.front().buildIndex;
    if (!options_.scene) return true;
    for (const eng::SceneInfo& s : scenes) {
        if (s.name == *options_.scene || std::to_string(s.buildIndex) == *options_.scene) {
            firstScene_ = s.buildIndex;
            return true;
        }
    }
    eng::Log::Error("No scene '{}' in the scene list", *options_.scene);
    return false;
}

void GameApp::Frame() {
    const auto start = std::chrono::steady_clock::now();
    StartFirstScene();
    PumpEvents();
    engine_->Frame();
    ++framesRun_;
    // Fixed-step headless runs go as fast as they can; everything else keeps to the frame rate.
    const int fps = engine_->time().targetFrameRate;
    const bool paced = !(options_.headless && options_.fixedDt);
    if (paced && fps > 0) {
        // At 60 frames a second the budget is about 16.7 ms, so 5 ms of work leaves about 11.7 ms
        // to sleep. A frame that overruns does not sleep, and the next one starts with a full
        // budget. A rate of zero or less turns pacing off.
        const auto budget = std::chrono::duration<double>(1.0 / fps);
        const auto spent = std::chrono::steady_clock::now() - start;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
}

bool GameApp::WriteScreenshot(const std::string& file) {
    const eng::PixelImage image = engine_->Service<eng::RenderPipeline>().CaptureScreen();
    // An image of zero width is treated as a failed capture.
    if (image.width() == 0 || !image.SavePNG(file)) {
        eng::Log::Error("The screenshot could not be written to {}", file);
        return false;
    }
    return true;
}

// The modes exclude one another, in this order: driver, autoplay, battle, plain loop. In the plain
// loop a negative frame count means no limit and 0 goes straight to the exit dumps. The count
// includes frames run through Frame before this call: after 10 such frames, a limit of 100 leaves
// 90.
int GameApp::Run() {
    int code = 0;
    if (options_.driver) {
        Driver driver(*this);
        code = driver.Run(std::cin, std::cout);
    } else if (options_.autoplay || options_.battle) {
        Driver driver(*this);
        const nlohmann::ordered_json answer =
            options_.autoplay ? driver.Autoplay(*options_.autoplay) : driver.Battle(*options_.battle);
        // Printed on a single line. The replace handler swaps invalid UTF-8 for a substitute
        // character, where the default would throw.
        std::printf("%s\n", answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
        // An answer with no "ok" field counts as a failure.
        if (!answer.value("ok", false)) code = 1;
    } else {
        while (!g_stop && !engine_->quitRequested() && (options_.frames < 0 || framesRun_ < options_.frames)) Frame();
    }
    // Looks once more at the end, while the window still exists, to catch a change no event has
    // reported yet.
    NoteWindowPlace();
    SaveWindowPlace();
    // A failed screenshot changes the exit code but does not stop the dumps that follow.
    if (options_.screenshot && !WriteScreenshot(*options_.screenshot)) code = 1;
    if (options_.dumpPrefs) std::printf("%s\n", prefs_->DumpJson(2).c_str());
    if (options_.dumpEvents) {
        std::printf("%s\n", TallowindSDK::KitStartup::EventsJson()
                                .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                                .c_str());
    }
    eng::Log::Info("Wardrobe Tales stopped after {} frames", framesRun_);
    return code;
}
