/*
 * Draws the two themes of a battle and plays their reveal. GenerateBg resets the screen, orders
 * the themes, hands pictures to both rollers and asks the battle to load the drawn pair. A tap
 * then reaches OnClickReveal, which rolls the reels and starts FinishSequence for the slash, the
 * fade and the selector. The steps share order_, whose first two entries are the result, and the
 * flags _isReady and revealing_, so a tap does nothing until GenerateBg has succeeded.
 */
#include "game/battle/ThemeRandomize.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleController.h"
#include "game/battle/ItemRoller.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/shell/UIManager.h"

#include <algorithm>
#include <numeric>

void ThemeRandomize::Fields(eng::FieldVisitor& v) {
    v("_listTheme", _listTheme);
    v("_itemRoller", _itemRoller);
    v("_textReveal", _textReveal);
    v("_slash", _slash);
    v("_slashGlow", _slashGlow);
    v("_boxGroup", _boxGroup);
    v("_textVs", _textVs);
    v("_btnReveal", _btnReveal);
}

void ThemeRandomize::Awake() {
    if (eng::Button* button = _btnReveal.get()) {
        // The listener keeps a Ref instead of a bare pointer, so a click that outlives this object
        // finds null.
        eng::Ref<ThemeRandomize> self(this);
        button->onClick().AddListener([self] {
            if (ThemeRandomize* draw = self.get()) draw->OnClickReveal();
        });
    }
}

void ThemeRandomize::OnDisable() { KillTweens(); }

// Slash and glow are animated on two targets, the image for its fade and the transform for its
// move or scale, so both have to be killed.
void ThemeRandomize::KillTweens() {
    for (const auto& image : {_slash, _slashGlow}) {
        if (eng::Image* i = image.get()) {
            eng::Tweening::Kill(i);
            eng::Tweening::Kill(i->transform());
        }
    }
    for (const auto& box : _boxGroup)
        if (eng::CanvasGroup* g = box.get()) eng::Tweening::Kill(g);
}

ItemRoller* ThemeRandomize::Roller(int k) const {
    return k >= 0 && k < static_cast<int>(_itemRoller.size()) ? _itemRoller[k].get() : nullptr;
}

// Shuffles 0 to count - 1, then moves a fixed pair to the front for the early battles. With count
// 8 and battleCount 0 the pair is {3, 1}: both are erased, 1 is inserted first and 3 before it,
// giving 3, 1 and six shuffled others. With count 5 and battleCount 1 the pair {0, 5} does not
// fit, so the order stays random.
std::vector<int> ThemeRandomize::RandomizeListIndex(int count, int battleCount) {
    std::vector<int> list(std::max(count, 0));
    std::iota(list.begin(), list.end(), 0);
    Utils::Shuffle(list);
    if (battleCount >= 0 && battleCount < static_cast<int>(FIXED_DATA.size())) {
        const auto [a, b] = FIXED_DATA[battleCount];
        if (a < count && b < count) {
            std::erase(list, a);
            std::erase(list, b);
            list.insert(list.begin(), b);
            list.insert(list.begin(), a);
        }
    }
    return list;
}

// The remainder keeps any place inside the order: with five themes, place 6 gives 6 % 5 = 1, the
// right-hand theme again. An empty order has to be caught first, as it would mean a remainder by
// zero.
std::shared_ptr<eng::Sprite> ThemeRandomize::ThemePicture(int place) const {
    if (order_.empty()) return nullptr;
    // Fewer than eight pictures: the decoys repeat.
    const int theme = order_[place % order_.size()];
    return _listTheme[theme];
}

bool ThemeRandomize::GenerateBg() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->EnableSetting(false);
        ui->ActiveCoinPanel(false);
    }
    // An earlier draw's routine and tweens must end before the reset below, or a late step could
    // fade the new boxes.
    StopAllRoutines();
    KillTweens();
    for (const auto& box : _boxGroup)
        if (eng::CanvasGroup* g = box.get()) g->SetAlpha(1);
    // Cleared before the count is checked, so a failed draw leaves the button without effect.
    _isReady = false;
    revealing_ = false;
    if (eng::GameObject* caption = _textReveal.get()) caption->SetActive(true);
    if (eng::Button* button = _btnReveal.get()) button->gameObject()->SetActive(true);

    const int count = ThemeCount();
    if (count < 2) {
        eng::Log::Error("TW Error: the theme draw has {} theme pictures; it needs at least two", count);
        return false;
    }
    if (count < 8) eng::Log::Error("TW Error: the theme draw has {} theme pictures; it should have at least 8", count);
    order_ = RandomizeListIndex(count, UserData::BattleCount());
    eng::Log::Info("Randomize left {0} right {1}", order_[0], order_[1]);

    // The reels use places 0 to 7 between them and share decoys 4 and 5, so eight pictures are
    // enough to avoid a winner turning up as a decoy.
    if (ItemRoller* left = Roller(0))
        left->SetupItem(ThemePicture(0), {ThemePicture(2), ThemePicture(3), ThemePicture(4), ThemePicture(5)});
    if (ItemRoller* right = Roller(1))
        right->SetupItem(ThemePicture(1), {ThemePicture(4), ThemePicture(5), ThemePicture(6), ThemePicture(7)});

    _isReady = true;
    if (BattleController* battle = BattleController::Instance()) battle->LoadBattleTheme({order_[0], order_[1]});
    if (eng::GameObject* vs = _textVs.get()) vs->SetActive(true);
    return true;
}

void ThemeRandomize::OnClickReveal() {
    // One tap per draw: the reels already turning ignore the next ones.
    if (!_isReady || revealing_) return;
    revealing_ = true;
    if (eng::GameObject* caption = _textReveal.get()) caption->SetActive(false);
    // The halves' select buttons come up under the draw.
    if (eng::Button* button = _btnReveal.get()) button->gameObject()->SetActive(false);
    for (int k = 0; k < 2; ++k)
        if (ItemRoller* roller = Roller(k)) roller->RollItem();
    StartRoutine(FinishSequence());
}

// The waits add up from the tap: slash at 3.75 s, box fade and selector at 4.25 s, slash fade from
// 4.5 s to 5 s.
eng::Routine ThemeRandomize::FinishSequence() {
    co_await eng::WaitForSeconds(SLASH_DELAY);
    if (AppOpenAdManager* aoa = AppOpenAdManager::Instance()) aoa->ShowMrectInStory(false);
    ShowSlash();
    co_await eng::WaitForSeconds(BOX_FADE_DELAY);
    for (const auto& box : _boxGroup)
        if (eng::CanvasGroup* g = box.get()) eng::TweenFade(g, 0.0f, BOX_FADE_TIME);
    if (BattleController* battle = BattleController::Instance()) battle->RevealBgSelector();
    co_await eng::WaitForSeconds(SLASH_HIDE_DELAY);
    if (eng::Image* slash = _slash.get()) {
        eng::Ref<eng::Image> ref(slash);
        eng::TweenFade(slash, 0.0f, SLASH_HIDE_TIME).OnComplete([ref] {
            if (eng::Image* s = ref.get()) s->gameObject()->SetActive(false);
        });
    }
}

void ThemeRandomize::ShowSlash() {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::ENTER_BATTLE);
    eng::Image* slash = _slash.get();
    eng::Image* glow = _slashGlow.get();
    if (slash) {
        if (eng::RectTransform* rect = slash->rectTransform())
            rect->SetAnchoredPosition({SLASH_START_X, SLASH_START_Y});
        slash->gameObject()->SetActive(true);
    }
    if (glow) {
        glow->gameObject()->SetActive(false);
        glow->transform()->SetLocalScale({1, 1, 1});
    }
    // Alpha goes back to 1 because the previous reveal faded both images to 0. The glow takes the
    // slash's colour, or white when there is no slash.
    const eng::Color shown = (slash ? slash->color() : eng::Color::White()).WithAlpha(1);
    if (slash) slash->SetColor(shown);
    if (glow) glow->SetColor(shown);
    // The glow is started by the end of the slash's move, so without a slash image it stays
    // hidden.
    if (slash) {
        eng::Ref<eng::Image> glowRef(glow);
        eng::TweenLocalMove(slash->transform(), {0, 0, 0}, SLASH_MOVE_TIME)
            .SetEase(eng::Ease::InSine)
            .OnComplete([glowRef] {
                eng::Image* g = glowRef.get();
                if (!g) return;
                g->gameObject()->SetActive(true);
                eng::TweenFade(g, 0.0f, GLOW_FADE_TIME);
                eng::TweenScale(g->transform(), GLOW_SCALE, GLOW_SCALE_TIME);
            });
    }
    if (eng::GameObject* vs = _textVs.get()) vs->SetActive(false);
}
