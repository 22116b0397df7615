/*
 * Carries a wardrobe item from its page into the hand, onto the doll and back, and keeps the lock
 * that coins or a rewarded advertisement open. Start leaves a hidden silhouette where the item
 * lies; picking the item up shows it, and DropItem uses it to find the way home. Picking up,
 * wearing and dropping each move the item and its attachments to another layer. The unlock is
 * stored under the scene object's name, so renaming the object loses it. Clones get neither
 * silhouette nor lock from Start.
 */
#include "game/dressup/ItemWearable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ObjectsManager.h"
#include "game/dressup/PreviewModel.h"
#include "game/dressup/SlotData.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/SDKManager.h"

#include <fmt/format.h>
#include <algorithm>

using TallowindSDK::SDKManager;

void ItemWearable::Fields(eng::FieldVisitor& v) {
    v("_itemSet", _itemSet);
    v("_slotID", _slotID);
    v("_indexOffset", _indexOffset);
    v("_slotConflict", _slotConflict);
    v("_attatchment", _attatchment);
    v("_position", _position);
    v("_costInCoin", _costInCoin);
    v("_isRequireAds", _isRequireAds);
    v("_iconLock", _iconLock);
}

void ItemWearable::Awake() {
    _renderer = gameObject()->GetComponent<eng::SpriteRenderer>();
    _collider = gameObject()->GetComponent<eng::BoxCollider>();
    if (_costInCoin < 0) {
        eng::Log::Error("TW Error: ItemWearable {} has a negative price {}; it is treated as free",
                        gameObject()->name(), _costInCoin);
        // A negative price left as it is would make CheckLock lock the item, with no badge to show
        // for it and no coin purchase to open it, because both of those ask for a price above 0.
        _costInCoin = 0;
    }
}

void ItemWearable::Start() {
    // IsClone has to be set before Start runs, or the copy makes a silhouette and checks the lock
    // for itself.
    if (!IsClone) {
        CreateSilhouette();
        CheckLock();
        CheckAttachment(false, Configs::LAYER_2D);
    } else if (_iconLock) {
        eng::Destroy(_iconLock.get());
        _iconLock.reset();
    }
}

eng::Vector3 ItemWearable::OriginPos() const {
    if (const eng::Transform* s = _silhouette.get()) return s->position();
    return eng::Vector3{0, 0, 0};
}

std::shared_ptr<eng::Sprite> ItemWearable::Preview() const {
    if (const eng::SpriteRenderer* r = _renderer.get()) return r->sprite();
    return nullptr;
}

bool ItemWearable::CheckIfConflict(Configs::SLOT_ID slotId) const {
    return std::find(_slotConflict.begin(), _slotConflict.end(), slotId) != _slotConflict.end();
}

// "Dress 12" gives "Dress" by the space, and "Dress3" gives "Dress" by losing its last character.
// The empty name returns before size() - 1 could wrap round.
std::string ItemWearable::ShortSetName(const std::string& setName) {
    const auto space = setName.find(' ');
    if (space != std::string::npos) return setName.substr(0, space);
    if (setName.empty()) return setName;
    return setName.substr(0, setName.size() - 1);
}

void ItemWearable::CreateSilhouette() {
    // OnPickUpItem calls this again, so an item that found no ObjectsManager in Start gets another
    // chance; otherwise the first silhouette is kept.
    if (_silhouette) return;
    ObjectsManager* factory = ObjectsManager::Instance();
    if (!factory) {
        eng::Log::Error("TW Error: ObjectsManager is null; {} has no silhouette", gameObject()->name());
        return;
    }
    eng::SpriteRenderer* shadow = factory->CreateSilhouette(transform()->parent());
    if (!shadow) return;
    shadow->SetSprite(Preview());
    // The silhouette shares the item's parent, so the same local position puts it exactly where
    // the item lies. This has to be done before the item is moved, as DropItem returns it to this
    // spot.
    shadow->transform()->SetLocalPosition(transform()->localPosition());
    shadow->gameObject()->SetName("Slot_" + gameObject()->name());
    shadow->gameObject()->SetActive(false);
    _silhouette = shadow->transform();
}

void ItemWearable::CheckLock() {
    if (!_isRequireAds && _costInCoin == 0) {
        isLock_ = false;
        return;
    }
    // Items with neither a price nor an advertisement have already left above, so the stored key
    // alone decides from here on.
    isLock_ = !UserData::CheckUniqueKey(gameObject()->name());
    if (isLock_ && !_iconLock) {
        if (ObjectsManager* factory = ObjectsManager::Instance()) {
            eng::GameObject* badge = nullptr;
            // The advertisement comes first: an item that has both an advertisement and a price
            // shows the advertisement badge.
            if (_isRequireAds)
                badge = factory->ShowIconAds(transform());
            else if (_costInCoin > 0)
                badge = factory->ShowPriceTag(_costInCoin, transform());
            if (badge) badge->transform()->SetLocalPosition(eng::Vector3{0, 0, 0});
            _iconLock = badge;
        } else {
            eng::Log::Error("TW Error: ObjectsManager is null; {} shows no lock badge", gameObject()->name());
        }
    }
    // A badge can also come from the content, so a sold item that is already unlocked has to hide
    // it here.
    if (!isLock_) ShowBadge(false);
}

void ItemWearable::ShowBadge(bool isShow) {
    if (eng::GameObject* badge = _iconLock.get()) badge->SetActive(isShow);
}

void ItemWearable::RenderSetTexture() {
    if (ItemSets* set = _itemSet.get()) set->UpdateTexture();
}

void ItemWearable::CheckUnlockCondition() {
    // The callbacks may run after the item is gone, so they hold a Ref and test it instead of
    // relying on `this`.
    eng::Ref<ItemWearable> self = this;
    if (_isRequireAds) {
        if (auto* ads = TallowindSDK::MediationManager::Instance()) {
            ads->ShowRewarded([self](bool isSuccess) {
                if (ItemWearable* item = self.get(); item && isSuccess) item->UnlockItem();
            });
        } else {
            eng::Log::Error("TW Error: MediationManager is null; {} stays locked", gameObject()->name());
        }
    }
    if (_costInCoin > 0) {
        // With a price of 100, a player holding 100 coins pays at once; one holding 99 gets the
        // popup, where a watched advertisement unlocks the item and no coins are taken.
        if (UserData::Coin() < _costInCoin) {
            if (!ShowUnlockView) {
                eng::Log::Error("TW Error: no unlock popup to open for {}", gameObject()->name());
                return;
            }
            ShowUnlockView(Preview(), [self](bool isWatched) {
                ItemWearable* item = self.get();
                if (!item || !isWatched) return;
                item->UnlockItem();
                SDKManager::AddTrackingEventOnce(SDKManager::Events::PURCHASE_BY_ADS);
            });
        } else {
            UnlockItem();
            UserData::AddCoin(-_costInCoin);
            SDKManager::AddTrackingEventOnce(SDKManager::Events::PURCHASE_SUCCESS);
        }
    }
}

// Takes no payment itself: the coin purchase charges the player in CheckUnlockCondition. It clears
// the lock for this session's object and stores the key that CheckLock reads the next time such an
// item starts.
void ItemWearable::UnlockItem() {
    ShowBadge(false);
    if (_itemSet)
        RenderSetTexture();
    else
        eng::Log::Error("TW Error: Itemset in ItemWearable is null");
    isLock_ = false;
    UserData::SetUniqueKey(gameObject()->name());
    if (ObjectsManager* factory = ObjectsManager::Instance())
        factory->ShowPaperFirework(transform()->position());
    else
        eng::Log::Error("TW Error: ObjectsManager is null");
    if (eng::SceneManager::GetActiveScene().buildIndex == static_cast<int>(Configs::SCENE_INDEX::BATTLE))
        SDKManager::AddTrackingEvent(fmt::format(SDKManager::Events::BUY_BATTLE, UserData::BattleCount()));
    if (ItemSets* set = _itemSet.get())
        SDKManager::AddTrackingEvent(
            fmt::format(SDKManager::Events::BUY_ITEM_SET, ShortSetName(set->gameObject()->name())));
}

void ItemWearable::OnPickUpItem() {
    if (!gameObject()->activeInHierarchy()) return;
    CreateSilhouette();
    if (eng::Transform* s = _silhouette.get()) s->gameObject()->SetActive(true);
    // This just requests the render. The page is drawn at the end of the frame, so the picture
    // shows the silhouette and the layer change made below.
    RenderSetTexture();

    // A tween still running from an earlier step would work against the position and scale set
    // here.
    eng::Tweening::Kill(transform());
    SetLayer(Configs::LAYER_3D_OVERLAY, false);
    // Zero means the parent's origin, so the caller has to put the item under the right parent
    // before this call.
    transform()->SetLocalPosition(eng::Vector3{0, 0, 0});
    // The collider stays off while the item is held; OnEquipItem or DropItem turns it on again.
    if (eng::BoxCollider* c = _collider.get()) c->SetEnabled(false);

    eng::TweenScale(transform(), PICK_UP_SCALE, PICK_UP_TIME);
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::ITEM_PICK_UP, 1.0f);
    SDKManager::AddTrackingEventOnce(SDKManager::Events::STEP_CHOOSE_ITEM);
}

void ItemWearable::SetupEquiped(SlotData& slotData) {
    // The slot gives the base and the item its place within it: offset 2 on a slot with base 30
    // sorts at 32.
    if (eng::SpriteRenderer* r = _renderer.get()) r->SetSortingOrder(_indexOffset + slotData.BaseIndex());
    if (ObjectsManager* factory = ObjectsManager::Instance()) {
        // The outline is made the first time the item is worn and then reused: DropItem hides it,
        // and the code below shows it again.
        if (!_outLine) {
            if (eng::SpriteRenderer* outline = factory->CreateOutline(transform())) {
                outline->transform()->SetLocalPosition(eng::Vector3{0, 0, 0});
                outline->transform()->SetLocalScale(eng::Vector3{1, 1, 1});
                outline->SetSprite(Preview());
                _outLine = outline->gameObject();
            }
        }
    }
    // The position is local to the parent, so the item must already hang on the doll. The effect
    // below reads the world position and has to come after this move.
    transform()->SetLocalPosition(_position);
    if (!IsClone) {
        if (ObjectsManager* factory = ObjectsManager::Instance()) factory->ShowDollEquip(transform()->position());
    }
    SetLayer(Configs::LAYER_MODEL, true);
    if (eng::GameObject* outline = _outLine.get()) outline->SetActive(true);
    ShowBadge(false);
    SDKManager::AddTrackingEventOnce(SDKManager::Events::STEP_WEAR_ITEM);
    if (!IsClone) {
        if (GameManager* gm = GameManager::Instance()) gm->CheckConnection();
    }
}

void ItemWearable::SetupMakeup(SlotData& slotData, bool isFadeIn) {
    if (eng::SpriteRenderer* r = _renderer.get()) r->SetSortingOrder(_indexOffset + slotData.BaseIndex());
    transform()->SetLocalPosition(_position);
    transform()->SetLocalScale(eng::Vector3{1, 1, 1});
    // With a fade, the sparkle waits until DoFade has finished; without one, it plays at once.
    if (isFadeIn) {
        DoFade(true);
    } else if (ObjectsManager* factory = ObjectsManager::Instance()) {
        factory->ShowDollSparklingBoxSmall(transform()->position());
    }
}

void ItemWearable::DoFade(bool isFadeIn) {
    eng::SpriteRenderer* r = _renderer.get();
    if (!r) {
        eng::Log::Error("TW Error: ItemWearable {} has no sprite to fade", gameObject()->name());
        // Fading out ends in destroying the object, so an item without a sprite is destroyed
        // straight away and the caller gets the same outcome.
        if (!isFadeIn) eng::Destroy(gameObject());
        return;
    }
    eng::Ref<ItemWearable> self = this;
    if (isFadeIn) {
        // Alpha starts from 0 whatever it was before, so the fade runs the whole way to 1 over
        // FADE_TIME; the other colour channels are kept.
        eng::Color c = r->color();
        c.a = 0.0f;
        r->SetColor(c);
        eng::TweenFade(r, 1.0f, FADE_TIME).OnComplete([self] {
            ItemWearable* item = self.get();
            if (!item) return;
            if (ObjectsManager* factory = ObjectsManager::Instance())
                factory->ShowDollSparklingBoxSmall(item->transform()->position());
        });
    } else {
        eng::TweenFade(r, 0.0f, FADE_TIME).OnComplete([self] {
            if (ItemWearable* item = self.get()) eng::Destroy(item->gameObject());
        });
    }
}

void ItemWearable::OnEquipItem() {
    if (eng::BoxCollider* c = _collider.get()) c->SetEnabled(true);
    isEquiped_ = true;
}

void ItemWearable::DropItem() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    isEquiped_ = false;
    // The pick-up scale tween lasts 0.25 seconds. An item dropped after 0.1 seconds would
    // otherwise go on growing to 1.2 after its scale is reset below.
    eng::Tweening::Kill(transform());
    if (eng::Transform* s = _silhouette.get()) {
        // The parent changes first because the scale of 1 counts relative to it. The world
        // position is set after that, so whatever the change of parent does to the position is
        // overwritten.
        transform()->SetParent(s->parent());
        transform()->SetLocalScale(eng::Vector3{1, 1, 1});
        transform()->SetPosition(s->position());
        s->gameObject()->SetActive(false);
    } else {
        eng::Log::Error("TW Error: ItemWearable {} has no page place to go back to", gameObject()->name());
        transform()->SetLocalScale(eng::Vector3{1, 1, 1});
    }
    // The drawing waits for the end of the frame, so it already includes the layer and outline
    // changes that follow.
    RenderSetTexture();
    if (eng::BoxCollider* c = _collider.get()) c->SetEnabled(true);
    SetLayer(Configs::LAYER_2D, false);
    if (eng::GameObject* outline = _outLine.get()) outline->SetActive(false);
}

void ItemWearable::SetLayer(int layer, bool isEnableOutline) {
    gameObject()->SetLayer(layer);
    CheckAttachment(isEnableOutline, layer);
}

// Attachments are separate sprites, so the item's layer has to be passed on to each of them. The
// first child of an attachment is switched as its outline; one without children just changes
// layer, and an empty reference is skipped.
void ItemWearable::CheckAttachment(bool isEnableOutline, int layer) {
    for (const auto& ref : _attatchment) {
        eng::SpriteRenderer* a = ref.get();
        if (!a) continue;
        a->gameObject()->SetLayer(layer);
        if (a->transform()->childCount() > 0) a->transform()->GetChild(0)->gameObject()->SetActive(isEnableOutline);
    }
}

void ItemWearable::InitComponent(ItemSets* set) {
    _itemSet = set;
    // An existing collider is kept, so a size set by hand in the content is not lost.
    if (!gameObject()->GetComponent<eng::BoxCollider>()) gameObject()->AddComponent<eng::BoxCollider>();
    _collider = gameObject()->GetComponent<eng::BoxCollider>();
    gameObject()->SetLayer(Configs::LAYER_2D);
    // Looked up here as well because Awake may not have filled it when the component has just been
    // added by ItemSets::GenerateData.
    if (!_renderer) _renderer = gameObject()->GetComponent<eng::SpriteRenderer>();
    if (eng::SpriteRenderer* r = _renderer.get()) r->SetSortingLayerName("Model");
}

void ItemWearable::PreviewItem() {
    eng::Log::Info("Preview Item {}", gameObject()->name());
    if (PreviewModel* preview = PreviewModel::Instance()) preview->ShowPreview(this);
}
