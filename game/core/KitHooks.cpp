/*
 * Fills a table of callbacks that look up the UI or game manager on each call, so binding works
 * before a scene exists and no pointer to a manager is kept. The table is handed over before the
 * engine is checked: without an engine the callbacks still stand and only the mediation start is
 * given up.
 */
#include "game/core/KitHooks.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/shell/UIManager.h"
#include "sdk/GameHooks.h"
#include "sdk/Mediation/MediationManager.h"

#include <memory>
#include <string>

void KitHooks::Bind() {
    TallowindSDK::GameHooks hooks;
    hooks.showSplash = [](bool isEnable, std::function<void()> callBack, float time) {
        if (UIManager* ui = UIManager::Instance()) {
            ui->ShowSplash(isEnable, std::move(callBack), time);
            return;
        }
        eng::Log::Error("TW Error: no home screen to cover; going on without the splash");
        // The callback still runs when there is no screen to cover, so a caller waiting on the
        // splash is not left hanging.
        if (callBack) callBack();
    };
    hooks.isShowSplash = [] {
        UIManager* ui = UIManager::Instance();
        return ui && ui->IsShowSplash();
    };
    hooks.showToast = [](const std::string& message) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowToast(message);
        else
            eng::Log::Error("TW Error: no home screen for the message \"{}\"", message);
    };
    hooks.checkPosAdsBreak = [] {
        if (UIManager* ui = UIManager::Instance()) ui->CheckPosAdsBreak();
    };
    hooks.isLoading = [] {
        GameManager* boot = GameManager::Instance();
        return boot && boot->IsLoading;
    };
    hooks.timeCountDownBreak = [] { return static_cast<float>(Configs::TIME_COUNTDOWN_BREAK); };
    TallowindSDK::GameHooks::Bind(std::move(hooks));

    eng::Engine* engine = eng::Engine::TryCurrent();
    if (!engine) {
        eng::Log::Error("TW Error: the advertising front cannot start without a running engine");
        return;
    }
    // Made with the first scene, so it starts the mediation while the loading screen is up.
    auto made = std::make_shared<bool>(false);
    // The flag is shared because the listener outlives this call and may be copied; later scene
    // loads find it set and return.
    engine->scenes().sceneLoaded.push_back([made](const eng::SceneInfo&) {
        if (*made) return;
        *made = true;
        TallowindSDK::MediationManager::Instance();
    });
}
