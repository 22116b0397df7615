/*
 * Fills a Text component from a per-language list, once on waking and again on each "change_lang"
 * broadcast, reading the current id from UserData.
 */
#include "game/localization/StaticText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/LanguageEvent.h"
#include "game/core/UserData.h"
#include "game/localization/Localization.h"

void StaticText::Awake() {
    _text = GetComponent<eng::Text>();
    if (!_textData) return;
    LanguageEvent::StartListening<&StaticText::ChangeLanguage>(Localization::CHANGE_LANG, this);
    // Remembered so that OnDestroy unsubscribes only if Awake got this far.
    _listening = true;
    // Called directly so the text shows without waiting for a broadcast.
    ChangeLanguage();
}

void StaticText::OnDestroy() {
    if (_listening) LanguageEvent::StopListening<&StaticText::ChangeLanguage>(Localization::CHANGE_LANG, this);
}

void StaticText::ChangeLanguage() {
    const std::string* text =
        _textData ? Localization::ForLanguage(_textData->TextData, UserData::LanguageId()) : nullptr;
    if (!_text || !text) {
        eng::Log::Error("TW Error: StaticText on '{}' has no {}", gameObject()->name(), _text ? "texts" : "text");
        return;
    }
    _text->SetText(*text);
    if (Localization* localization = Localization::Instance()) _text->SetFont(localization->GetFont());
}
