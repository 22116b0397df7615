#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Configs.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class BoxCollider;
class GameObject;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace eng

class ItemSets;
struct SlotData;

// A wearable item: a sprite on a wardrobe page that the hand picks up and a doll wears on one
// slot. Sold items carry a lock badge until unlocked with coins or a rewarded advertisement; the
// unlock is a one-time flag named after the item's scene object.
class ItemWearable : public eng::Behaviour {
    ENG_TYPE(ItemWearable)
public:
    static constexpr float PICK_UP_SCALE = 1.2f;
    static constexpr float PICK_UP_TIME = 0.25f;
    static constexpr float FADE_TIME = 2.0f;
    static constexpr const char* SILHOUETTE_PREFIX = "Slot_";

    // Opens the unlock popup for an item the player cannot afford; the callback reports whether
    // the popup's rewarded advertisement was watched. Set by the interface shell; when empty the
    // request is logged and the item stays locked.
    using UnlockViewLauncher = std::function<void(std::shared_ptr<eng::Sprite>, std::function<void(bool)>)>;
    static inline UnlockViewLauncher ShowUnlockView;

    void Fields(eng::FieldVisitor& v) override;

    void CheckUnlockCondition();
    void UnlockItem();
    void SetupEquiped(SlotData& slotData);
    void SetupMakeup(SlotData& slotData, bool isFadeIn);
    void DoFade(bool isFadeIn);
    void OnEquipItem();
    void OnPickUpItem();
    void DropItem();
    bool CheckIfConflict(Configs::SLOT_ID slotId) const;

    // Authoring tools.
    void InitComponent(ItemSets* set);
    void PreviewItem();

    Configs::SLOT_ID SlotID() const { return _slotID; }
    const std::vector<Configs::SLOT_ID>& SlotConflict() const { return _slotConflict; }
    eng::Vector3 LocalPos() const { return _position; }
    // World position of the silhouette, or zero when the item has none.
    eng::Vector3 OriginPos() const;
    std::shared_ptr<eng::Sprite> Preview() const;

    ItemSets* ItemSet() const { return _itemSet.get(); }
    int IndexOffset() const { return _indexOffset; }
    int CostInCoin() const { return _costInCoin; }
    bool IsRequireAds() const { return _isRequireAds; }
    eng::GameObject* IconLock() const { return _iconLock.get(); }
    eng::Transform* Silhouette() const { return _silhouette.get(); }
    eng::GameObject* OutLine() const { return _outLine.get(); }
    eng::SpriteRenderer* Renderer() const { return _renderer.get(); }
    eng::BoxCollider* Collider() const { return _collider.get(); }

    bool IsLock() const { return isLock_; }
    bool IsEquiped() const { return isEquiped_; }
    bool IsClone = false;

    // The short name of a set for analytics: up to the first space, or without its last letter.
    static std::string ShortSetName(const std::string& setName);

protected:
    void Awake() override;
    void Start() override;

private:
    void CreateSilhouette();
    void CheckLock();
    void CheckAttachment(bool isEnableOutline, int layer);
    void SetLayer(int layer, bool isEnableOutline);
    void ShowBadge(bool isShow);
    void RenderSetTexture();

    eng::Ref<ItemSets> _itemSet;
    Configs::SLOT_ID _slotID = Configs::SLOT_ID::HEAD;
    int _indexOffset = 0;
    std::vector<Configs::SLOT_ID> _slotConflict;
    std::vector<eng::Ref<eng::SpriteRenderer>> _attatchment;
    eng::Vector3 _position{0, 0, 0};
    int _costInCoin = 0;
    bool _isRequireAds = false;
    eng::Ref<eng::GameObject> _iconLock;
    eng::Ref<eng::BoxCollider> _collider;
    eng::Ref<eng::SpriteRenderer> _renderer;
    eng::Ref<eng::Transform> _silhouette;
    eng::Ref<eng::GameObject> _outLine;

    bool isLock_ = false;
    bool isEquiped_ = false;
};
