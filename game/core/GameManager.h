#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiEvent.h"
#include "game/core/Configs.h"
#include "game/core/Singleton.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Sprite;
class Texture;
}  // namespace eng

class Loading;
class UIManager;
class AppOpenAdManager;

// The boot object. Lives in the loading scene, survives every scene load, ends the loading screen,
// switches scenes, keeps the photographs of finished looks and dispatches the typed game events.
class GameManager : public Singleton<GameManager> {
    ENG_TYPE(GameManager)
public:
    // Story id of each story number (1-based).
    static constexpr std::array<int, 11> ListLevel = {1, 2, 11, 3, 4, 5, 6, 7, 8, 9, 10};
    // Where the photographs of finished looks are kept, relative to the data folder.
    static constexpr const char* CAPTURE_PATH = "/CaptureImage/CameraScreenShot";
    // Label row of the notice that the profile can be read but not written.
    static constexpr int PROGRESS_NOT_SAVED_TEXT = 62;

    void Fields(eng::FieldVisitor& v) override;

    // Stops the connection check, then loads the scene by build index; `callback` runs 0.5 s
    // after the load reports done.
    void LoadScene(int scene, std::function<void()> callback = {});
    void LoadScene(Configs::SCENE_INDEX scene, std::function<void()> callback = {});

    void StartLoading();
    // Ends loading once: the first caller wins, later calls do nothing.
    void DoneLoading();
    // Remote values arrived: end loading unless an app-open advertisement may still show.
    void CheckAOACondition();

    // Story id of the current story number.
    static int GetLevelConfigs();
    // The story id a level plays (the level table, from its start again past its end).
    static int StoryIdOfLevel(int level);

    void CheckNotiDollHouse();
    void ActiveNotiDollHouse(bool isActive);

    std::shared_ptr<eng::Sprite> ConvertTextureToSprite(std::shared_ptr<eng::Texture> texture);
    void AddToListSprite();
    std::shared_ptr<eng::Sprite> GetSpriteDoll() const;
    // Rebuilds ListSpriteDoll from the saved photograph files; `callback` runs after each index.
    void LoadSpriteSistantDataPath(std::function<void()> callback = {});
    // None for an empty path or a missing or unreadable file.
    static std::shared_ptr<eng::Sprite> LoadSprite(const std::string& path);
    // A photograph's picture that keeps no pixels in memory: they are read from its file again
    // whenever they are needed (a photograph a room never shows costs nothing).
    static std::shared_ptr<eng::Texture> PhotoTexture(const std::string& path, int width, int height);

    void OnCLickSkipStory();
    void PauseGame(bool isPause);
    // Game time also stands while a full-screen advertisement covers the screen; it runs again
    // only when neither that nor a pausing popup holds it.
    void PauseForAds(bool isShowing);
    // And while the window is minimised or has lost focus (or a phone has sent the game away).
    void PauseWhileAway(bool away);

    void CheckConnection();
    void StopCheckConnection();
    void CheckShowMrect();

    void EmitEvent(Configs::EVEN_TYPE eventType);

    bool IsHome() const { return _isHome; }
    void IsHome(bool value) { _isHome = value; }
    AppOpenAdManager* GetAOA() const;

    // Photographs of finished looks, in story order.
    std::vector<std::shared_ptr<eng::Sprite>> ListSpriteDoll;

    // Typed game events: add with AddListener (keep the id), remove with RemoveListener.
    eng::UiEvent<> OnPlayerWin;
    eng::UiEvent<> OnReset;
    eng::UiEvent<> OnCoinChanged;
    eng::UiEvent<> OnAudioChange;
    eng::UiEvent<> OnRemoteFetched;

    bool IsShowMrec = true;
    bool IsShowDollHouse = false;
    bool IsLoading = false;
    eng::Vector3 _mrecDollPos{0, -11, 0};
    eng::Vector3 _mrecStoryPos{0, -9, 0};

    // The photograph made last, waiting to join ListSpriteDoll.
    const std::shared_ptr<eng::Sprite>& SpriteTemp() const { return _spriteTemp; }
    // Whether the doll-house marker should show; kept so a freshly loaded home screen gets it.
    bool NotiDollHouseActive() const { return _notiActive; }
    bool IsCheckingConnection() const;
    // A scene load started by LoadScene has not yet handed over to its completion.
    bool IsSceneLoading() const { return scenesLoading_ > 0; }
    // A scene could not be loaded: the loading screen stays up with its error and the game goes
    // no further (nothing the player owns is written). For the rest of the run.
    bool LoadFailed() const { return loadFailed_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ApplyTimeScale();

    eng::Routine LoadSceneAsync(int scene, std::function<void()> callback);
    eng::Routine WaitForSceneThenSplash();
    eng::Routine CheckConnectionRoutine();
    eng::Routine ShowMrecDelayed();
    void PlayLoadingSplash();
    void OnLoadingOver();
    void OnSceneFailed(int scene);
    // Gives a freshly loaded home screen what was decided before it existed.
    void ApplyToHomeScreen();
    // The home-screen and sound managers live in the main scene; they are reached through their
    // one-instance accessors rather than editor references.
    UIManager* HomeScreen() const;
    eng::GameObject* NotiMarker() const;

    eng::Ref<Loading> _loading;
    eng::Ref<AppOpenAdManager> _appOpenAdManager;
    eng::Ref<eng::GameObject> _noti;
    std::shared_ptr<eng::Sprite> _spriteTemp;
    eng::RoutineHandle _checkConnection;
    bool _isHome = true;
    bool _notiActive = false;
    bool hideBuildHomeOnLoad_ = false;
    bool remoteFetched_ = false;
    bool loadFailed_ = false;
    int scenesLoading_ = 0;
    bool pausedByGame_ = false;
    bool pausedByAds_ = false;
    bool pausedByAway_ = false;
    int adsListener_ = 0;
    int lifecycleListeners_[2] = {0, 0};
};
