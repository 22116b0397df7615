/*
 * Spins a strip of pictures by moving the whole rectangle and jumping it back unseen. SetupItem
 * must come first: it lays out the strip, works out the length of a lap and resets the count.
 * RollItem then runs one lap per call and calls itself again from the tween's completion until the
 * count reaches `_totalRoll`, when StopRoll eases the strip to the final picture, flashes it and
 * marks the reel as stopped. The blur runs beside this in its own routine.
 */
#include "game/battle/ItemRoller.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleEffects.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"

#include <algorithm>

namespace {

eng::RectTransform* RectOf(const eng::Ref<eng::Image>& image) {
    eng::Image* i = image.get();
    return i ? i->rectTransform() : nullptr;
}

// Both the picture and its place in the strip are set here; a null sprite still moves the image.
void Place(const eng::Ref<eng::Image>& image, std::shared_ptr<eng::Sprite> sprite, float y) {
    eng::Image* i = image.get();
    if (!i) return;
    i->SetSprite(std::move(sprite));
    if (eng::RectTransform* rect = i->rectTransform()) rect->SetAnchoredPosition({0, y});
}

}  // namespace

void ItemRoller::Fields(eng::FieldVisitor& v) {
    v("_listPropImg", _listPropImg);
    v("_mainImg", _mainImg);
    v("_loopProp", _loopProp);
    v("_direction", _direction);
    v("_curve", _curve);
    v("_coverGroup", _coverGroup);
    v("_totalRoll", _totalRoll);
    v("_flash", _flash);
    v("_blurMat", _blurMat);
}

void ItemRoller::Awake() {
    _rect = dynamic_cast<eng::RectTransform*>(transform());
    _audioSource = GetComponent<eng::AudioSource>();
    if (!_rect) eng::Log::Error("TW Error: ItemRoller {} is not on a rectangle", gameObject()->name());
}

void ItemRoller::OnDisable() {
    if (eng::RectTransform* rect = _rect.get()) eng::Tweening::Kill(rect);
    if (eng::CanvasGroup* cover = _coverGroup.get()) {
        eng::Tweening::Kill(cover->transform());
        eng::Tweening::Kill(cover);
    }
    if (eng::Image* flash = _flash.get()) {
        eng::Tweening::Kill(flash->transform());
        eng::Tweening::Kill(flash);
    }
}

float ItemRoller::BlurAmount() const { return _blurMat ? _blurMat->GetFloatOr(battle_effects::BLUR_AMOUNT, 0) : 0.0f; }

void ItemRoller::SetBlur(float value) {
    if (_blurMat) _blurMat->SetFloat(battle_effects::BLUR_AMOUNT, value);
}

void ItemRoller::SetupItem(std::shared_ptr<eng::Sprite> mainSprite,
                           const std::vector<std::shared_ptr<eng::Sprite>>& listPropSprite) {
    // The sound setting is read once per draw, so a change during the spin has no effect on the
    // laps left.
    _isEnableSFX = UserData::IsSound();
    _rollCount = 0;
    stopped_ = false;
    if (eng::CanvasGroup* cover = _coverGroup.get()) {
        // Tweens left from an earlier roll would go on changing the cover's scale and alpha after
        // they are reset here.
        eng::Tweening::Kill(cover->transform());
        eng::Tweening::Kill(cover);
        cover->gameObject()->SetActive(true);
        cover->transform()->SetLocalScale({1, 1, 1});
        cover->SetAlpha(1);
    }
    if (eng::Image* flash = _flash.get()) flash->gameObject()->SetActive(false);

    const int given = static_cast<int>(listPropSprite.size());
    // Slots beyond the given pictures are cleared, so no decoy from an earlier draw stays on the
    // strip.
    for (int i = 0; i < static_cast<int>(_listPropImg.size()); ++i)
        Place(_listPropImg[i], i < given ? listPropSprite[i] : nullptr, i * _direction * BOX_SIZE);
    if (given == 0) eng::Log::Error("TW Error: ItemRoller {} was given no decoy pictures", gameObject()->name());

    // With three decoys and direction 1, the decoys sit at 0, 420 and 840, the final picture at
    // 1260 and the copy of the first decoy at 1680.
    Place(_mainImg, mainSprite, _direction * given * BOX_SIZE);
    if (eng::Image* flash = _flash.get()) flash->SetSprite(mainSprite);
    Place(_loopProp, given > 0 ? listPropSprite[0] : nullptr, _direction * (given + 1) * BOX_SIZE);

    const eng::RectTransform* loop = RectOf(_loopProp);
    // A lap ends when the copy stands where the first decoy began, in the example at y -1680.
    _targetY = loop ? -loop->anchoredPosition().y : 0.0f;
    SetBlur(0);
    // Flash leaves the image enlarged, so its scale is put back for the next draw.
    if (eng::Image* flash = _flash.get()) flash->transform()->SetLocalScale({1, 1, 1});
}

void ItemRoller::RollItem() {
    eng::RectTransform* rect = _rect.get();
    if (!rect) return;
    // The copy and the first decoy show the same picture, so this jump back to 0 between laps
    // can't be seen.
    rect->SetAnchoredPosition({rect->anchoredPosition().x, 0});
    const bool first = _rollCount == 0;
    // The count goes up only when a lap ends, so the cover opens and the blur rises once per draw,
    // on the slower first lap.
    if (first) {
        if (eng::CanvasGroup* cover = _coverGroup.get()) {
            eng::TweenScale(cover->transform(), COVER_SCALE, DURATION);
            eng::TweenFade(cover, 0.0f, DURATION);
        }
        ChangeBlur(0, 1);
    }
    if (_isEnableSFX) {
        if (eng::AudioSource* audio = _audioSource.get()) audio->Play();
    }
    eng::Ref<ItemRoller> self(this);
    eng::TweenAnchorPosY(rect, _targetY, first ? FIRST_SPIN_TIME : DURATION)
        .SetEase(first ? eng::Ease::InSine : eng::Ease::Linear)
        .OnComplete([self] {
            ItemRoller* roller = self.get();
            if (!roller) return;
            // The lap is counted before the test, so at least one lap runs even if `_totalRoll` is
            // 0. With 2, the laps take 0.75 and 0.5 seconds before the stop.
            ++roller->_rollCount;
            if (roller->_rollCount < roller->_totalRoll)
                roller->RollItem();
            else
                roller->StopRoll();
        });
}

void ItemRoller::StopRoll() {
    ChangeBlur(1, 0);
    eng::RectTransform* rect = _rect.get();
    if (!rect) return;
    rect->SetAnchoredPosition({rect->anchoredPosition().x, 0});
    const eng::RectTransform* main = RectOf(_mainImg);
    // The strip moves by the final picture's offset, turned round: a picture at 1260 reaches the
    // centre when the strip is at -1260.
    const float endY = main ? -main->anchoredPosition().y : 0.0f;
    eng::Ref<ItemRoller> self(this);
    eng::TweenAnchorPosY(rect, endY, STOP_TIME).SetEase(_curve).OnComplete([self] {
        ItemRoller* roller = self.get();
        if (!roller) return;
        if (eng::AudioSource* audio = roller->_audioSource.get()) audio->Stop();
        roller->Flash();
        if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::SPIN_COMPLETED);
        // Set only after the strip has settled, so IsStopped() stays false through the laps and
        // the slowing down.
        roller->stopped_ = true;
    });
}

void ItemRoller::Flash() {
    eng::Image* flash = _flash.get();
    if (!flash) return;
    flash->gameObject()->SetActive(true);
    eng::Color c = flash->color();
    // The fade of an earlier flash ends at alpha 0, so the image must be made opaque again.
    c.a = 1;
    flash->SetColor(c);
    eng::Tweening::Kill(flash->transform());
    eng::Tweening::Kill(flash);
    eng::TweenScale(flash->transform(), FLASH_SCALE, DURATION);
    eng::Ref<eng::Image> ref(flash);
    eng::TweenFade(flash, 0.0f, DURATION).OnComplete([ref] {
        if (eng::Image* f = ref.get()) f->gameObject()->SetActive(false);
    });
}

void ItemRoller::ChangeBlur(float from, float to) {
    // Two blur routines at once would write different values to the same material.
    StopRoutine(blur_);
    blur_ = StartRoutine(BlurRoutine(from, to));
}

eng::Routine ItemRoller::BlurRoutine(float from, float to) {
    float elapsed = 0;
    while (true) {
        elapsed += eng::Time::deltaTime();
        const float t = std::clamp(elapsed / DURATION, 0.0f, 1.0f);
        // The clamp makes the last step write exactly `to`. Going from 1 to 0, a quarter of
        // DURATION gives 0.75.
        SetBlur(from + t * (to - from));
        if (t >= 1) break;
        co_await eng::NextFrame();
    }
}
