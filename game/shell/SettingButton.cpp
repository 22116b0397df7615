/*
 * Runs one settings button, whose kind is chosen by the state field. Enabling it redraws the icon
 * from UserData. A tap stores the new value first and then draws the icon from what was stored, so
 * the picture follows the saved setting; after that the music, sound or language side is told, as
 * far as its manager exists.
 */
#include "game/shell/SettingButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/localization/Localization.h"

void SettingButton::Fields(eng::FieldVisitor& v) {
    v("state", state);
    v("_listIcon", _listIcon);
    v("_listLanguageSprite", _listLanguageSprite);
}

void SettingButton::Awake() {
    _myBg = GetComponent<eng::Image>();
    if (eng::Button* button = GetComponent<eng::Button>()) {
        clickListener_ = button->onClick().AddListener([this] { OnClickBtn(); });
    } else {
        eng::Log::Error("TW Error: settings button '{}' has no Button to tap", gameObject()->name());
    }
}

void SettingButton::OnDestroy() {
    if (eng::Button* button = GetComponent<eng::Button>()) button->onClick().RemoveListener(clickListener_);
}

void SettingButton::OnEnable() { CheckState(); }

eng::GameObject* SettingButton::Icon(int index) const {
    // Gives null for a slot the content left out, so callers can skip a missing icon. Only the
    // upper end is tested; the callers here pass 0 or 1.
    return index < static_cast<int>(_listIcon.size()) ? _listIcon[static_cast<std::size_t>(index)].get() : nullptr;
}

void SettingButton::ShowIcons(bool isOn) {
    if (eng::GameObject* off = Icon(0)) off->SetActive(!isOn);
    if (eng::GameObject* on = Icon(1)) on->SetActive(isOn);
}

void SettingButton::ShowLanguageIcon() {
    const int id = UserData::LanguageId();
    // An id without a sprite leaves the present picture as it is: with two sprites, only ids 0 and
    // 1 change it.
    if (_listLanguageSprite.empty() || id < 0 || id >= static_cast<int>(_listLanguageSprite.size())) return;
    // The flag is drawn on icon 1, the slot that the other kinds use for their "on" icon.
    eng::GameObject* icon = Icon(1);
    eng::Image* image = icon ? icon->GetComponent<eng::Image>() : nullptr;
    if (!image) {
        eng::Log::Error("TW Error: the language button '{}' has no picture for the flag", gameObject()->name());
        return;
    }
    image->SetSprite(_listLanguageSprite[static_cast<std::size_t>(id)]);
}

void SettingButton::CheckState() {
    switch (state) {
        case Configs::SETTING_BUTTON::MUSIC: ShowIcons(UserData::IsMusic()); break;
        case Configs::SETTING_BUTTON::SOUND: ShowIcons(UserData::IsSound()); break;
        case Configs::SETTING_BUTTON::VIBRATE: ShowIcons(UserData::IsVibrate()); break;
        case Configs::SETTING_BUTTON::LANGUAGE: ShowLanguageIcon(); break;
    }
}

void SettingButton::OnClickBtn() {
    switch (state) {
        case Configs::SETTING_BUTTON::MUSIC: {
            UserData::IsMusic(!UserData::IsMusic());
            ShowIcons(UserData::IsMusic());
            // Called whether music was switched on or off, and only after the new setting is
            // stored.
            if (SFXManager* sfx = SFXManager::Instance()) sfx->PlayMusic();
            break;
        }
        case Configs::SETTING_BUTTON::SOUND: {
            UserData::IsSound(!UserData::IsSound());
            ShowIcons(UserData::IsSound());
            SFXManager* sfx = SFXManager::Instance();
            // Effects are stopped on either change. After that the news goes out one way only: as
            // an event through GameManager, or by a direct call when there is none.
            if (sfx) sfx->StopSFXAudio();
            if (GameManager* boot = GameManager::Instance())
                boot->EmitEvent(Configs::EVEN_TYPE::AUDIO_CHANGED);
            else if (sfx)
                sfx->CheckAudio();  // a scene opened without the boot object
            break;
        }
        case Configs::SETTING_BUTTON::VIBRATE: {
            UserData::IsVibrate(!UserData::IsVibrate());
            ShowIcons(UserData::IsVibrate());
            break;
        }
        case Configs::SETTING_BUTTON::LANGUAGE: {
            UserData::CheckLanguage(1);
            // The next id is stored before the flag is drawn and the interface switched, since
            // both read it back from UserData.
            UserData::LanguageId(Localization::NextLanguageId(UserData::LanguageId()));
            ShowLanguageIcon();
            if (Localization* localization = Localization::Instance()) {
                localization->ChangeLanguage(UserData::LanguageId());
            } else {
                // The new language stays stored in this case; only the switch of the interface is
                // skipped.
                eng::Log::Error("TW Error: no Localization to switch the interface to language {}",
                                UserData::LanguageId());
            }
            break;
        }
    }
    // Reached by every kind of button, and for VIBRATE only after the new setting has been stored.
    Utils::Vibrate();
}
