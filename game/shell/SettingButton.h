#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "game/core/Configs.h"

#include <memory>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Sprite;
}  // namespace eng

// One button of the settings popup: music, sound, vibration or language. It shows the setting's
// state each time it opens and toggles it when tapped (the button on the same object).
class SettingButton : public eng::Behaviour {
    ENG_TYPE(SettingButton)
public:
    void Fields(eng::FieldVisitor& v) override;

    void CheckState();
    void OnClickBtn();

    Configs::SETTING_BUTTON State() const { return state; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Icon 0 while the setting is off, icon 1 while it is on.
    void ShowIcons(bool isOn);
    void ShowLanguageIcon();
    eng::GameObject* Icon(int index) const;

    Configs::SETTING_BUTTON state = Configs::SETTING_BUTTON::MUSIC;
    std::vector<eng::Ref<eng::GameObject>> _listIcon;
    std::vector<std::shared_ptr<eng::Sprite>> _listLanguageSprite;
    eng::Ref<eng::Image> _myBg;
    int clickListener_ = 0;
};
