#include "game/localization/UITextLanguage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/LanguageEvent.h"
#include "game/localization/Localization.h"

void UITextLanguage::Awake() {
    _text = GetComponent<eng::Text>();
    LanguageEvent::StartListening<&UITextLanguage::ChangeLanguage>(Localization::CHANGE_LANG, this);
}

void UITextLanguage::OnEnable() { ChangeLanguage(); }

// Unsubscribes here rather than on disabling, so a hidden label keeps following language changes.
void UITextLanguage::OnDestroy() {
    LanguageEvent::StopListening<&UITextLanguage::ChangeLanguage>(Localization::CHANGE_LANG, this);
}

void UITextLanguage::ChangeLanguage() {
    Localization* localization = Localization::Instance();
    if (!_text || !localization) {
        eng::Log::Error("TW Error: UITextLanguage on '{}' has no {}", gameObject()->name(),
                        _text ? "Localization to ask" : "text");
        return;
    }
    _text->SetText(localization->GetStr(_textId));
    _text->SetFont(localization->GetFont());
}
