#include "game/localization/UIImageLanguage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/LanguageEvent.h"
#include "game/core/UserData.h"
#include "game/localization/Localization.h"

namespace {
void SetLocalX(eng::Transform* t, float x) {
    // Reads the position first so that y and z keep their values.
    eng::Vector3 p = t->localPosition();
    p.x = x;
    t->SetLocalPosition(p);
}
}  // namespace

void UIImageLanguage::Awake() {
    _imageUI = GetComponent<eng::Image>();
    LanguageEvent::StartListening<&UIImageLanguage::ChangeLanguage>(Localization::CHANGE_LANG, this);
}

void UIImageLanguage::OnEnable() { ChangeLanguage(); }

void UIImageLanguage::OnDestroy() {
    LanguageEvent::StopListening<&UIImageLanguage::ChangeLanguage>(Localization::CHANGE_LANG, this);
}

void UIImageLanguage::ChangeLanguage() {
    const int id = UserData::LanguageId();
    if (const auto* sprite = Localization::ForLanguage(_imageSpriteData, id)) {
        if (_imageUI) {
            _imageUI->SetSprite(*sprite);
            _imageUI->SetNativeSize();
        } else {
            eng::Log::Error("TW Error: UIImageLanguage on '{}' has no image", gameObject()->name());
        }
    }
    for (const LanguageChild& child : _listChild) {
        const eng::Vector3* pos = Localization::ForLanguage(child._childPos, id);
        if (child._child && pos) SetLocalX(child._child.get(), pos->x);
    }
    if (const eng::Vector3* pos = Localization::ForLanguage(_listPos, id)) SetLocalX(transform(), pos->x);
}
