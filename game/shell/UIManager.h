#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/Singleton.h"

#include <functional>
#include <memory>

namespace eng {
class Button;
class CanvasGroup;
class GameObject;
class Prefab;
class Transform;
}  // namespace eng
class AnimateText;

// The interface layer of the main scene: the home screen's buttons, the coin panel, the splash
// that covers scene changes, the connection notice, and the flags the touch code reads.
class UIManager : public Singleton<UIManager> {
    ENG_TYPE(UIManager)
public:
    static constexpr float HOLD_THRESHOLD = 0.2f;
    static constexpr const char* CONNECTION_VIEW_PATH = "Views/ConnectionView";

    void Fields(eng::FieldVisitor& v) override;

    // Fades the full-screen cover in (isEnable) or out over `time` seconds of unscaled time,
    // then calls callBack. A second call stops a running fade; its callback never runs.
    void ShowSplash(bool isEnable, std::function<void()> callBack, float time);
    bool IsShowSplash() const { return _isShowSplash; }

    void SetActiveBtnBuildHome(bool isActive);
    void CheckActiveBtnDollHouse();
    void EnableHalloween(bool isEnable);
    void EnableTextCoin(bool isEnable);
    void ActiveCoinPanel(bool isActive);
    void UpdateCoin();

    // Opens the connection notice and blocks further ones until it is closed.
    void ShowConnectionView();
    eng::GameObject* ConnectionView() const;

    // The marker on the doll-house button.
    eng::GameObject* NotiDollHouse() const;
    eng::Button* BtnBuild() const;
    eng::Button* BtnHalloween() const;

    bool IsShowPopup = false;
    bool IsBlockConnection = false;
    bool IsEnable = false;
    bool Interacable = true;

protected:
    void Start() override;

private:
    eng::Ref<eng::Transform> _overLayTop;
    eng::Ref<eng::CanvasGroup> _splashScreen;
    eng::Ref<eng::GameObject> _coinPanel;
    eng::Ref<AnimateText> _textCoin;
    eng::Ref<eng::Button> _btnBuild;
    eng::Ref<eng::Button> _btnHalloween;
    eng::Ref<eng::GameObject> _adsHalloween;
    eng::Ref<eng::GameObject> _notiDollHouse;

    eng::Ref<eng::GameObject> connectionView_;
    eng::Tween splashFade_;
    bool _isShowSplash = false;
};
