/*
 * Offers one locked item in exchange for a rewarded advertisement. The wardrobe's static hook, set
 * by BindItemUnlock, goes through UIManager to SetupUnlock, which fits the picture and stores the
 * callback that OnClickReward later spends. The two listener ids taken in Awake are handed back in
 * OnDestroy.
 */
#include "game/shell/UnlockView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/dressup/ItemWearable.h"
#include "game/shell/UIManager.h"
#include "sdk/Mediation/MediationManager.h"

void UnlockView::BindItemUnlock() {
    ItemWearable::ShowUnlockView = [](std::shared_ptr<eng::Sprite> preview, std::function<void(bool)> done) {
        UIManager* ui = UIManager::Instance();
        if (!ui) {
            eng::Log::Error("TW Error: UIManager is null; the unlock popup cannot open");
            return;
        }
        // Only success is reported through done, so a caller must not wait for a false from here.
        ui->ShowUnlockView(std::move(preview), [done = std::move(done)] {
            if (done) done(true);
        });
    };
}

void UnlockView::Fields(eng::FieldVisitor& v) {
    Popup::Fields(v);
    v("_preview", _preview);
    v("_btnReward", _btnReward);
}

void UnlockView::Awake() {
    if (eng::Button* b = _btnReward.get()) rewardListener_ = b->onClick().AddListener([this] { OnClickReward(); });
    eng::GameObject* close = BtnClose();
    if (eng::Button* b = close ? close->GetComponent<eng::Button>() : nullptr) {
        closeListener_ = b->onClick().AddListener([this] { OnClickHide(false); });
    }
}

void UnlockView::OnDestroy() {
    if (eng::Button* b = _btnReward.get()) b->onClick().RemoveListener(rewardListener_);
    eng::GameObject* close = BtnClose();
    if (eng::Button* b = close ? close->GetComponent<eng::Button>() : nullptr)
        b->onClick().RemoveListener(closeListener_);
}

void UnlockView::SetupUnlock(std::shared_ptr<eng::Sprite> preview, std::function<void()> callback) {
    if (eng::Image* image = _preview.get()) {
        // Without a picture the frame stays empty rather than showing a blank block.
        image->gameObject()->SetActive(preview != nullptr);
        image->SetSprite(std::move(preview));
        // The scale set below multiplies the native size, so the rect has to be at that size
        // first.
        image->SetNativeSize();
        const eng::Vector2 size = image->nativeSize();
        if (size.x > 0 && size.y > 0) {
            // Height decides first and width overrules it: a 400 by 100 picture gets 200 / 100 =
            // 2, which would be 800 wide, so it falls to 450 / 400 = 1.125 and shows as 450 by
            // 112.5.
            float s = MAX_HEIGHT / size.y;
            image->transform()->SetLocalScale({s, s, 0});
            if (s * size.x > MAX_WIDTH) {
                s = MAX_WIDTH / size.x;
                image->transform()->SetLocalScale({s, s, 0});
            }
        } else {
            eng::Log::Error("TW Error: the unlock preview has no picture");
            image->transform()->SetLocalScale({1, 1, 1});
        }
    } else {
        eng::Log::Error("TW Error: UnlockView has no _preview");
    }
    _callback = std::move(callback);
    OnShow();
}

void UnlockView::OnClickReward() {
    if (!_callback || !IsAllowClick()) return;
    auto* ads = TallowindSDK::MediationManager::Instance();
    if (!ads) {
        eng::Log::Error("TW Error: MediationManager is null; the item stays locked");
        return;
    }
    // The view may be gone by the time the result arrives, hence a Ref that is checked again
    // inside.
    eng::Ref<UnlockView> self(this);
    ads->ShowRewarded([self](bool isSuccess) {
        UnlockView* view = self.get();
        if (!view || !isSuccess || !view->_callback) return;
        // Taken first: one advertisement unlocks once.
        auto callback = std::move(view->_callback);
        // A moved-from std::function has an unspecified value; clearing it keeps HasCallback and
        // the check above reliable.
        view->_callback = nullptr;
        callback();
        view->OnHide({});
    });
}
