#include "game/localization/TagController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/LanguageEvent.h"
#include "game/localization/Localization.h"
#include "game/story/GameController.h"
#include "game/story/StoryData.h"

void TagController::Awake() {
    LanguageEvent::StartListening<&TagController::ChangeLanguage>(Localization::CHANGE_LANG, this);
}

void TagController::OnEnable() { ChangeLanguage(); }

void TagController::OnDestroy() {
    LanguageEvent::StopListening<&TagController::ChangeLanguage>(Localization::CHANGE_LANG, this);
}

std::optional<std::string> TagController::CurrentGoalText() {
    const GameController* game = GameController::Instance();
    const StoryData* story = game ? game->CurrentStory() : nullptr;
    if (!story) return std::nullopt;
    return story->GetTextGoal();
}

void TagController::ChangeLanguage() {
    const std::optional<std::string> goal = CurrentGoalText();
    const Localization* localization = Localization::Instance();
    // With no goal the tag is left untouched, so a text given through SetData survives a language
    // change.
    if (!goal || !_nameTag || !localization) return;
    _nameTag->SetText(*goal);
    _nameTag->SetFont(localization->GetFont());
}

void TagController::SetData(std::shared_ptr<eng::Sprite> sprite, const std::string& text) {
    if (_icon)
        _icon->SetSprite(std::move(sprite));
    else
        eng::Log::Error("TW Error: TagController on '{}' has no icon", gameObject()->name());
    if (!_nameTag) {
        eng::Log::Error("TW Error: TagController on '{}' has no name tag", gameObject()->name());
        return;
    }
    _nameTag->SetText(text);
    if (const Localization* localization = Localization::Instance()) _nameTag->SetFont(localization->GetFont());
}
