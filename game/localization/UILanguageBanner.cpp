#include "game/localization/UILanguageBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/BattleController.h"
#include "game/core/LanguageEvent.h"
#include "game/localization/Localization.h"

void UILanguageBanner::Awake() {
    _imageUI = GetComponent<eng::Image>();
    LanguageEvent::StartListening<&UILanguageBanner::ChangeLanguage>(Localization::CHANGE_LANG, this);
}

void UILanguageBanner::OnEnable() { ChangeLanguage(); }

void UILanguageBanner::OnDestroy() {
    LanguageEvent::StopListening<&UILanguageBanner::ChangeLanguage>(Localization::CHANGE_LANG, this);
}

std::optional<int> UILanguageBanner::CurrentRank() {
    const BattleController* battle = BattleController::Instance();
    if (!battle) return std::nullopt;
    return battle->RankBattle;
}

void UILanguageBanner::ChangeLanguage() {
    if (!_imageUI) {
        eng::Log::Error("TW Error: UILanguageBanner on '{}' has no image", gameObject()->name());
        return;
    }
    std::shared_ptr<eng::Sprite> sprite;
    const Localization* localization = Localization::Instance();
    if (const std::optional<int> rank = CurrentRank(); rank && localization)
        sprite = localization->GetBannerSprite(*rank);
    _imageUI->SetSprite(sprite ? sprite : _default);
    _imageUI->SetNativeSize();
}
