/*
 * Boots the game and holds the state that outlives a scene. Start opens the loading screen and
 * asks for the main scene; loading ends through DoneLoading, for instance once remote values are
 * in and no app-open advertisement can show, and a splash then uncovers the home screen. The home
 * screen may be absent at any of these steps, so it is looked up at each use, and decisions made
 * without it are kept in members and applied when the main scene arrives. Three separate pause
 * flags meet in ApplyTimeScale.
 */
#include "game/core/GameManager.h"

#include "engine/platform/AppLifecycle.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/Loading.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/localization/Localization.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/TW_Data.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

// Binary mode keeps the PNG bytes from being altered by newline translation. A file that cannot be
// opened gives an empty byte list, not an exception, so callers judge success by the returned
// optional.
std::optional<eng::PixelImage> ReadPhoto(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return eng::PixelImage::DecodePNG(bytes);
}

constexpr int kFrameRate = 60;
constexpr float kSceneSettleTime = 0.5f;
constexpr float kSplashTime = 0.5f;
constexpr float kConnectionRecheck = 0.05f;
constexpr float kMrecAfterBattle = 3.0f;
// A photograph count past this is a broken profile, not a player's history.
constexpr int kMaxPhotographs = 10000;
// The size a photograph texture starts at before the decoder fits it to the picture.
constexpr int kPhotoWidth = 1060;
constexpr int kPhotoHeight = 2048;
}  // namespace

// Each of these references may be empty: a missing loading screen is logged, and the other two
// have fallbacks in GetAOA and NotiMarker.
void GameManager::Fields(eng::FieldVisitor& v) {
    v("_loading", _loading);
    v("_appOpenAdManager", _appOpenAdManager);
    v("_noti", _noti);
}

void GameManager::Awake() {
    SetValid(true);
    eng::Application::SetTargetFrameRate(kFrameRate);
    // A launch while still on story 1 starts the first story afresh, so tutorial progress saved
    // from an unfinished attempt does not carry over.
    if (UserData::CurrentLevel() == 1) {
        UserData::BookTutStage(0);
        UserData::ModelIndex(0);
        UserData::StoryConsecutive(1);
        eng::Prefs::SetInt(Configs::IS_TUT_MAKEUP, 0);
        // The home screen arrives with the main scene; hide the button there if it is not in yet.
        if (UIManager* ui = UIManager::Instance())
            ui->SetActiveBtnBuildHome(false);
        else
            hideBuildHomeOnLoad_ = true;
    }
    LoadSpriteSistantDataPath();
    CheckNotiDollHouse();
    eng::DontDestroyOnLoad(gameObject());
    eng::Ref<GameManager> me(this);
    adsListener_ = TallowindSDK::MediationManager::onAdsStateChange.AddListener([me](bool isShowing) {
        if (GameManager* boot = me.get()) boot->PauseForAds(isShowing);
    });
    eng::AppLifecycle& lifecycle = eng::AppLifecycle::Current();
    // The flag passed in is ignored and both states are read again, because the two events
    // overlap: regaining focus while the app is still paused must still count as away.
    auto onAway = [me](bool) {
        const eng::AppLifecycle& app = eng::AppLifecycle::Current();
        if (GameManager* boot = me.get()) boot->PauseWhileAway(app.isPaused() || !app.isFocused());
    };
    lifecycleListeners_[0] = lifecycle.AddPauseListener(onAway);
    lifecycleListeners_[1] = lifecycle.AddFocusListener(onAway);
    // The home screen gets the marker and button states as soon as the main scene is in.
    eng::Ref<GameManager> self(this);
    // OnDestroy does not take this handler out, so the test of self is what stops it from reaching
    // a destroyed object.
    eng::Engine::Current().scenes().sceneLoaded.push_back([self](const eng::SceneInfo& scene) {
        if (self && scene.buildIndex == static_cast<int>(Configs::SCENE_INDEX::MAIN)) self->ApplyToHomeScreen();
    });
}

void GameManager::OnDestroy() {
    TallowindSDK::MediationManager::onAdsStateChange.RemoveListener(adsListener_);
    // At shutdown the engine or its lifecycle service may already be gone, so both are looked up
    // in a way that can come back empty.
    if (eng::Engine* engine = eng::Engine::TryCurrent())
        if (auto* lifecycle = engine->FindService<eng::AppLifecycle>())
            for (int id : lifecycleListeners_) lifecycle->RemoveListener(id);
    Singleton<GameManager>::OnDestroy();
}

void GameManager::Start() {
    // Has to come before LoadScene, as it sets IsLoading. If the remote values are already in,
    // loading can even end inside this call, before any scene load has been counted;
    // WaitForSceneThenSplash covers that case.
    StartLoading();
    eng::Ref<GameManager> self(this);
    LoadScene(Configs::SCENE_INDEX::MAIN, [self] {
        if (!self) return;
        if (UIManager* ui = self->HomeScreen()) ui->IsEnable = true;
    });
}

void GameManager::LoadScene(Configs::SCENE_INDEX scene, std::function<void()> callback) {
    LoadScene(static_cast<int>(scene), std::move(callback));
}

void GameManager::LoadScene(int scene, std::function<void()> callback) {
    StopCheckConnection();
    StartRoutine(LoadSceneAsync(scene, std::move(callback)));
}

eng::Routine GameManager::LoadSceneAsync(int scene, std::function<void()> callback) {
    // A count and not a flag, so that overlapping loads are each waited for. It stays raised
    // through the settle time and drops before the callback, which therefore sees its own load as
    // finished.
    ++scenesLoading_;
    const std::shared_ptr<eng::AsyncOperation> op = eng::SceneManager::LoadSceneAsync(scene);
    while (!op->isDone()) co_await eng::NextFrame();
    // A failed load must lower the count too, or IsSceneLoading would stay true for good. The
    // callback is not run.
    if (!op->succeeded()) {
        --scenesLoading_;
        OnSceneFailed(scene);
        co_return;
    }
    eng::Log::Info("Load Scene done");
    co_await eng::WaitForSeconds(kSceneSettleTime);
    --scenesLoading_;
    if (callback) callback();
}

void GameManager::OnSceneFailed(int scene) {
    eng::Log::Error("TW Error: scene {} could not be loaded; the loading screen shows the error", scene);
    // From here DoneLoading and PlayLoadingSplash return early, so nothing takes the error off the
    // screen.
    loadFailed_ = true;
    // Loading may have ended long ago, for example when a battle scene fails later in the run, so
    // the loading state is raised again.
    IsLoading = true;
    StopCheckConnection();
    Loading* loading = _loading.get();
    if (!loading) {
        eng::Log::Error("TW Error: the boot object has no loading screen");
        return;
    }
    // The splash switched this object off when loading ended, so it has to be active again before
    // it can show the error.
    loading->gameObject()->SetActive(true);
    loading->ShowError();
}

void GameManager::ApplyToHomeScreen() {
    UIManager* ui = HomeScreen();
    if (!ui) return;
    if (hideBuildHomeOnLoad_) {
        // Cleared on use, so the button is hidden on the first home screen and later ones are left
        // alone; the marker below is applied on each main scene load.
        hideBuildHomeOnLoad_ = false;
        ui->SetActiveBtnBuildHome(false);
    }
    if (eng::GameObject* marker = NotiMarker()) marker->SetActive(_notiActive);
}

void GameManager::StartLoading() {
    IsLoading = true;
    if (Loading* loading = _loading.get())
        loading->StartLoading();
    else
        eng::Log::Error("TW Error: the boot object has no loading screen");
    // Remote values that came in before the loading screen started still count.
    if (remoteFetched_) CheckAOACondition();
}

// When an advertisement can show, loading is left open and some other caller of DoneLoading has to
// end it. Remote values that arrive after loading change nothing here.
void GameManager::CheckAOACondition() {
    if (!IsLoading) return;
    AppOpenAdManager* aoa = GetAOA();
    if (!aoa || !aoa->CheckCanShow()) DoneLoading();
}

void GameManager::DoneLoading() {
    if (!IsLoading || loadFailed_) return;
    IsLoading = false;
    if (Loading* loading = _loading.get()) loading->CloseLoad();
    // Loading can be declared over before the main scene is in (even before its load is asked
    // for, later in the same frame); the splash waits for the home screen it uncovers.
    if (scenesLoading_ == 0 && HomeScreen())
        PlayLoadingSplash();
    else
        StartRoutine(WaitForSceneThenSplash());
}

eng::Routine GameManager::WaitForSceneThenSplash() {
    // Without this frame a count of zero could mean "not asked for yet": Start calls StartLoading
    // before LoadScene, so the wait below would pass at once and find no home screen.
    co_await eng::NextFrame();  // lets a load asked for later in this frame begin
    co_await eng::WaitUntil([this] { return scenesLoading_ == 0; });
    PlayLoadingSplash();
}

void GameManager::PlayLoadingSplash() {
    // Asked again because a load can fail while the routine above waits; the failure also brings
    // the count to zero and lets that wait finish.
    if (loadFailed_) return;
    UIManager* ui = HomeScreen();
    if (!ui) {
        eng::Log::Error("TW Error: no home screen to show when loading ends; skipping the splash");
        if (Loading* loading = _loading.get()) loading->gameObject()->SetActive(false);
        OnLoadingOver();
        return;
    }
    ui->CheckActiveBtnDollHouse();
    eng::Ref<GameManager> self(this);
    // Runs in two halves of 0.5 s each: the loading screen is switched off when the first call
    // completes, then the second call, with false, takes the splash away and leads to
    // OnLoadingOver.
    ui->ShowSplash(
        true,
        [self] {
            if (!self) return;
            if (Loading* loading = self->_loading.get()) loading->gameObject()->SetActive(false);
            // Looked up afresh, since the scene may have changed during the first half. Without a
            // home screen the game still goes on to OnLoadingOver.
            UIManager* home = self->HomeScreen();
            if (!home) {
                self->OnLoadingOver();
                return;
            }
            home->ShowSplash(
                false,
                [self] {
                    if (self) self->OnLoadingOver();
                },
                kSplashTime);
        },
        kSplashTime);
}

void GameManager::OnLoadingOver() {
    // With a read-only store the session can be played but not saved, so the player is told at the
    // start.
    if (eng::Prefs::Store().IsReadOnly()) {
        Localization* localization = Localization::Instance();
        UIManager* ui = HomeScreen();
        if (localization && ui) ui->ShowToast(localization->GetStr(PROGRESS_NOT_SAVED_TEXT));
    }
    // Story 1 skips the home screen: the doll selection opens directly and the medium rectangle
    // stays off. From story 2 on, the player lands on the home screen with the rectangle showing.
    if (UserData::CurrentLevel() == 1) {
        if (GameController* story = GameController::Instance())
            story->ShowSelectModel();
        else
            eng::Log::Error("TW Error: no story controller to open the doll selection");
        IsShowMrec = false;
        _isHome = false;
    } else {
        IsShowMrec = true;
        if (AppOpenAdManager* aoa = GetAOA()) aoa->ShowMrec(true);
        if (UIManager* ui = HomeScreen()) ui->EnableHalloween(true);
    }
    if (auto* mediation = TallowindSDK::MediationManager::Instance()) {
        // An already initialised banner is not initialised again, but it is shown on both paths
        // above.
        if (!mediation->IsinitBanner) mediation->InitBanner();
        mediation->ShowBanner(true, false);
    }
}

// A number below 1 is logged as an error and still played as story 1; passing the table's end is
// normal and is logged as information.
int GameManager::GetLevelConfigs() {
    const int n = UserData::CurrentLevel();
    if (n < 1) eng::Log::Error("TW Error: story number {} is below 1; playing the first story", n);
    const int id = StoryIdOfLevel(n);
    if (n > static_cast<int>(ListLevel.size())) eng::Log::Info("level {}", id);
    return id;
}

// Level 3 gives ListLevel[2] = 11 and level 4 gives 3. Past the end the table repeats: level 12
// gives entry 11 % 11 = 0, story 1, and level 14 gives entry 2, story 11 again. Level 0 or less
// counts as 1.
int GameManager::StoryIdOfLevel(int level) {
    const int n = std::max(level, 1);
    if (n <= static_cast<int>(ListLevel.size())) return ListLevel[n - 1];
    return ListLevel[(n - 1) % Configs::TOTAL_STORY];
}

void GameManager::CheckNotiDollHouse() {
    // Reaching the threshold is enough: with a threshold of 5 the marker shows at level 5, not
    // first at 6.
    ActiveNotiDollHouse(UserData::CurrentLevel() >= UserData::LevelUnLockNextRoom());
}

void GameManager::ActiveNotiDollHouse(bool isActive) {
    // Stored before the marker is looked up, so a call made with no home screen still takes effect
    // through ApplyToHomeScreen.
    _notiActive = isActive;
    if (eng::GameObject* marker = NotiMarker()) marker->SetActive(isActive);
}

std::shared_ptr<eng::Sprite> GameManager::ConvertTextureToSprite(std::shared_ptr<eng::Texture> texture) {
    if (!texture) {
        eng::Log::Error("TW Error: no photograph texture to make a sprite of");
        return nullptr;
    }
    // The sprite waits here until AddToListSprite; converting another photograph first replaces
    // it. A null texture leaves the waiting one untouched.
    _spriteTemp = eng::Sprite::FromTexture(std::move(texture), {0.5f, 0.5f}, 1.0f);
    return _spriteTemp;
}

void GameManager::AddToListSprite() {
    if (!_spriteTemp) return;
    // The waiting sprite is not cleared after it joins the list, so a repeated call would add it
    // twice without this check. The comparison is by pointer, not by picture.
    if (std::find(ListSpriteDoll.begin(), ListSpriteDoll.end(), _spriteTemp) != ListSpriteDoll.end()) return;
    ListSpriteDoll.push_back(_spriteTemp);
}

std::shared_ptr<eng::Sprite> GameManager::GetSpriteDoll() const {
    return ListSpriteDoll.empty() ? nullptr : ListSpriteDoll.back();
}

void GameManager::LoadSpriteSistantDataPath(std::function<void()> callback) {
    ListSpriteDoll.clear();
    int count = UserData::CaptureDoll();
    if (count > kMaxPhotographs) {
        eng::Log::Error("TW Error: photograph count {} is past {}; reading the first {}", count, kMaxPhotographs,
                        kMaxPhotographs);
        // Limits this reading; the stored count itself is rewritten only by the repair below.
        count = kMaxPhotographs;
    }
    // A run killed between a count and its picture leaves the count past the last file.
    int onDisk = count;
    // With an error code, exists reports a failed lookup as false and does not throw, so a path
    // that cannot be checked counts as missing.
    std::error_code ec;
    // Walks back from the end to the last picture present. With a count of 5 and files 0 to 3,
    // file 4 is missing, so the result drops to 4; file 3 exists, the walk stops and 4 is saved.
    // With no files at all it ends at 0.
    while (onDisk > 0 &&
           !std::filesystem::exists(eng::DataFolder::Resolve(fmt::format("{}{}.png", CAPTURE_PATH, onDisk - 1)), ec))
        --onDisk;
    if (onDisk < count) {
        eng::Log::Error("TW Error: photograph count {} points past the pictures on disk; repaired to {}", count,
                        onDisk);
        UserData::CaptureDoll(onDisk);
        count = onDisk;
    }
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path path = eng::DataFolder::Resolve(fmt::format("{}{}.png", CAPTURE_PATH, i));
        if (auto sprite = LoadSprite(path.string())) ListSpriteDoll.push_back(std::move(sprite));
        // Runs for each index, including one that gave no sprite, so a caller can count progress
        // up to the total.
        if (callback) callback();
    }
}

std::shared_ptr<eng::Sprite> GameManager::LoadSprite(const std::string& path) {
    if (path.empty()) return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    // Decoded in full here to prove the file readable and to learn its size; these pixels are then
    // dropped and PhotoTexture reads the file again when they are needed.
    std::optional<eng::PixelImage> image = ReadPhoto(path);
    if (!image || image->empty()) {
        // Keeps its place in the list, so the rooms' photograph numbers still match.
        eng::Log::Error("TW Error: photograph {} could not be read; a blank picture takes its place", path);
        return eng::Sprite::FromTexture(eng::Texture::FromPixels(eng::PixelImage(kPhotoWidth, kPhotoHeight)),
                                        {0.5f, 0.5f}, 1.0f);
    }
    return eng::Sprite::FromTexture(PhotoTexture(path, image->width(), image->height()), {0.5f, 0.5f}, 1.0f);
}

std::shared_ptr<eng::Texture> GameManager::PhotoTexture(const std::string& path, int width, int height) {
    // The path is captured by value because the reader can run long after this call has returned.
    return eng::Texture::FromSource(width, height, [path] { return ReadPhoto(path); });
}

void GameManager::OnCLickSkipStory() { UserData::CurrentLevel(UserData::Added(UserData::CurrentLevel(), 1, "level")); }

void GameManager::PauseGame(bool isPause) {
    pausedByGame_ = isPause;
    ApplyTimeScale();
}

void GameManager::PauseForAds(bool isShowing) {
    // The loading bar keeps its own pace under the launch advertisement.
    pausedByAds_ = isShowing && !IsLoading;
    ApplyTimeScale();
}

// Takes the combined state from the lifecycle listeners, so one call can both set and clear it.
void GameManager::PauseWhileAway(bool away) {
    pausedByAway_ = away;
    ApplyTimeScale();
}

// Time runs when none of the three holders wants it stopped. If a popup closes while an
// advertisement is up, pausedByGame_ becomes false but pausedByAds_ keeps the scale at 0 until the
// advertisement reports its end.
void GameManager::ApplyTimeScale() {
    eng::Time::SetTimeScale(pausedByGame_ || pausedByAds_ || pausedByAway_ ? 0.0f : 1.0f);
    if (SFXManager* sfx = SFXManager::Instance()) sfx->CheckPause();
}

void GameManager::CheckConnection() {
    if (!TallowindSDK::TW_Data::GetBoolData("enable_require_connection")) return;
    // Replaces a check that is still running, so that two loops never look at the same time.
    StopCheckConnection();
    _checkConnection = StartRoutine(CheckConnectionRoutine());
}

void GameManager::StopCheckConnection() {
    StopRoutine(_checkConnection);
    _checkConnection = {};
}

bool GameManager::IsCheckingConnection() const { return _checkConnection.IsRunning(); }

// Online, this makes one pass and ends after 0.05 s. Offline, it goes on until the connection
// returns, the home screen disappears or IsBlockConnection is set.
eng::Routine GameManager::CheckConnectionRoutine() {
    // While offline and the notice is not up, look again every 0.05 s.
    const auto noticeMayShow = [this] {
        const UIManager* ui = HomeScreen();
        return ui && !ui->IsBlockConnection;
    };
    for (;;) {
        if (!Utils::CheckInternetConnection() && noticeMayShow()) {
            eng::Log::Info("No network: showing the connection notice");
            // Needs no null test: noticeMayShow has just found the home screen and the routine has
            // not been suspended since.
            HomeScreen()->ShowConnectionView();
        }
        co_await eng::WaitForSeconds(kConnectionRecheck);
        if (Utils::CheckInternetConnection() || !noticeMayShow()) break;
    }
}

void GameManager::CheckShowMrect() { StartRoutine(ShowMrecDelayed()); }

eng::Routine GameManager::ShowMrecDelayed() {
    co_await eng::WaitForSeconds(kMrecAfterBattle);
    // Fetched after the wait and not before, so the handler used is the one present 3 s later.
    if (AppOpenAdManager* aoa = GetAOA()) aoa->ShowMrec(true);
}

void GameManager::EmitEvent(Configs::EVEN_TYPE eventType) {
    switch (eventType) {
        case Configs::EVEN_TYPE::WIN: OnPlayerWin.Invoke(); break;
        case Configs::EVEN_TYPE::RESET: break;
        case Configs::EVEN_TYPE::COIN_CHANGED:
            OnCoinChanged.Invoke();
            // The home screen's coin display is refreshed directly, after the listeners have run.
            if (UIManager* ui = HomeScreen()) ui->UpdateCoin();
            break;
        case Configs::EVEN_TYPE::AUDIO_CHANGED: OnAudioChange.Invoke(); break;
        case Configs::EVEN_TYPE::REMOTE_FETCHED:
            // Remembered first, because the values may arrive before StartLoading;
            // CheckAOACondition then does nothing and StartLoading makes the check itself.
            remoteFetched_ = true;
            OnRemoteFetched.Invoke();
            CheckAOACondition();
            break;
        default: eng::Log::Error("TW Error: unknown game event {}", static_cast<int>(eventType)); break;
    }
}

// The authored reference wins; the shared instance stands in when none was set. Callers still have
// to expect null.
AppOpenAdManager* GameManager::GetAOA() const {
    if (AppOpenAdManager* aoa = _appOpenAdManager.get()) return aoa;
    return AppOpenAdManager::Instance();
}

// Null whenever no home screen exists, so callers test it and ask again after a wait instead of
// keeping the pointer.
UIManager* GameManager::HomeScreen() const { return UIManager::Instance(); }

// An authored marker takes precedence over the one the home screen offers; with neither, callers
// get null and the wanted state stays in _notiActive.
eng::GameObject* GameManager::NotiMarker() const {
    if (eng::GameObject* marker = _noti.get()) return marker;
    const UIManager* ui = UIManager::Instance();
    return ui ? ui->NotiDollHouse() : nullptr;
}
