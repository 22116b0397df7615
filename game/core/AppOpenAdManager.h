#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

#include <chrono>
#include <string>

class GameManager;

// The app-open advertisement shown while the loading screen is up and on return to the app,
// and the four medium-rectangle operations that turn the home screen's state into requests to
// the mediation front. Kept across scene loads.
class AppOpenAdManager : public Singleton<AppOpenAdManager> {
    ENG_TYPE(AppOpenAdManager)
public:
    static constexpr const char* IS_FIRST_OPEN_KEY = "IsFirstOpen";

    void Fields(eng::FieldVisitor& v) override;

    void InitAOA();
    // Whether an app-open advertisement may show at launch.
    bool CheckCanShow() const;
    void ShowAppOpenAd();
    void LoadAppOpenAd();

    // The home medium rectangle: shown only on the home screen, with the home flag set and the
    // doll house closed; hidden otherwise.
    void ShowMrec(bool isShow);
    void EnableMrec();
    void ShowMrectInStory(bool isShow);
    void HideMrec(bool isShow);

    bool IsFirstOpen() const { return _isFirstOpen; }
    bool IsInited() const { return _isInited; }

protected:
    void Awake() override;

private:
    GameManager* Boot() const;
    void OnLoadFailed(const std::string& error);
    std::string UnitId() const;

    std::string _testUnitId = "test-app-open";
    std::string AndroidUnitID;
    std::string IOSUnitID;
    eng::Ref<GameManager> _gameManager;
    bool _isAndroid = true;
    bool _isDisplayed = false;
    bool _isShowAdsResume = false;
    bool _isForeground = true;
    bool _isFirstOpen = false;
    bool _isInited = false;
};
